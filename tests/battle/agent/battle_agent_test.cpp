// BattleAgent natively: creation, waves and bests, the bonus-monster timer, queued commands,
// path edits, clean-up, and the refusal of operations before a battle exists.
#include "battle/agent/battle_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "agent_tables.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_random.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/units/tower.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"

namespace {

// A battle table that records what the agent calls.
class RecordingTable : public BattleScriptTable {
 public:
  // The returned callable holds its own share of the call log, and a copy of the name because the
  // reference parameter ends with this call. It can therefore write as long as anyone keeps it.
  std::function<void(const std::string&)> TextFunction(const std::string& name) const override {
    return [calls = calls, name](const std::string& text) { calls->push_back(name + " " + text); };
  }
  std::function<void(std::int32_t)> IntFunction(const std::string& name) const override {
    return [calls = calls, name](std::int32_t value) { calls->push_back(name + " " + std::to_string(value)); };
  }
  std::function<void()> PlainFunction(const std::string& name) const override {
    return [calls = calls, name] { calls->push_back(name); };
  }
  // Only notes that it was called; the log is left as it is, so a test can still look at it after
  // the agent is gone.
  void Dispose() override { disposed = true; }

  // Held by shared pointer because the three lookups are const yet their callables must append.
  // Entries read as the function name, a space and the argument, such as "AddGoldInt 5", or as the
  // bare name when there is no argument.
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  bool disposed = false;
};

// Fixture with one agent on a scene object and a recording table. SetUp leaves the agent without a
// battle, so each test decides when and how one is created, and the tests of early calls can rely
// on there being none.
class BattleAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine state is global, so it is reset before and after each test; objects left over
    // from one test would otherwise reach the next.
    engine::App::Reset();
    ASSERT_NE(agenttest::Tables(), nullptr);
    object = engine::SceneObject::Create("Agent");
    // The child must bear the name Pool: the creation test looks it up by that name and expects
    // the battle to use it as pool root.
    engine::SceneObject::Create("Pool", object);
    agent = object->AddComponent<BattleAgent>();
    table = std::make_shared<RecordingTable>();
  }
  void TearDown() override { engine::App::Reset(); }

  // Builds the least information CreateBattle accepts. The rainbow is set even for tests that
  // ignore it, since a missing one is refused, and the battle mode keeps its default.
  BattleInfo Record(std::int32_t level, std::int32_t best = 0, bool unlocked = false) {
    BattleInfo info;
    info.mapId = level;
    info.best = best;
    info.rainbow = std::make_shared<Rainbow>();
    info.rainbow->unlocked = unlocked;
    info.towerKindLevels = core::List<std::int32_t>{0, 0, 0, 0};
    return info;
  }
  // Creates the battle and also searches its paths, so that path reads, edits and waves have
  // something to work on.
  void Create(std::int32_t level, std::int32_t best = 0, bool unlocked = false) {
    agent->CreateBattle(table, Record(level, best, unlocked));
    agent->battle->map->GenNewPath();
  }
  // Subscribes to the current battle's hub, so it must follow Create. The recorded values are read
  // through the bests field, which shares its vector with the handler.
  std::vector<std::int32_t> Bests() {
    auto seen = std::make_shared<std::vector<std::int32_t>>();
    agent->battleEvent->PveBestEvent.Add([seen](std::int32_t v) { seen->push_back(v); });
    bests = seen;
    return {};
  }

  engine::SceneObject* object = nullptr;
  BattleAgent* agent = nullptr;
  std::shared_ptr<RecordingTable> table;
  std::shared_ptr<std::vector<std::int32_t>> bests;
};

TEST_F(BattleAgentTest, CreateBattleDrivesAPveBattleOnTheAgentsPoolAndForwardsGoldAndKills) {
  BattleInfo info = Record(1);
  // Set to Challenge on purpose: CreateBattle must replace it with Pve, as the mode check below
  // shows.
  info.battleMode = BattleMode::Challenge;
  agent->CreateBattle(table, info);
  ASSERT_NE(agent->battle, nullptr);
  EXPECT_EQ(agent->battle->battleInfo.battleMode, BattleMode::Pve);
  EXPECT_EQ(agent->battle->poolRoot.Get(), object->GetTransform().Find("Pool"));
  ASSERT_NE(agent->battleUpdate.Get(), nullptr);
  EXPECT_EQ(agent->battleUpdate->battle, agent->battle);
  // The agent and the battle share one hub, so what the battle dispatches reaches the handlers the
  // agent connected to the table.
  EXPECT_EQ(agent->battleEvent, agent->battle->battleEvent);

  BattleEvent& events = *agent->battleEvent;
  // The border lies one below the largest 32-bit integer: 2147483646 still goes to AddGoldInt as a
  // number, while 2147483647 and the thirty-digit amount go to AddGold as text and lose no digits.
  events.DispatchAddGoldEvent(core::BigInteger(2147483646));
  events.DispatchAddGoldEvent(core::BigInteger(2147483647));
  events.DispatchAddGoldEvent(core::BigInteger::Parse("123456789012345678901234567890"));
  events.DispatchKillEnemy();
  EXPECT_EQ(*table->calls, (std::vector<std::string>{"AddGoldInt 2147483646", "AddGold 2147483647",
                                                      "AddGold 123456789012345678901234567890", "KillEnemy"}));
}

TEST_F(BattleAgentTest, ABattleNeedsItsTableRainbowAndALevelTheTablesHold) {
  // Each refused call has one thing wrong and the rest valid, so a throw can be traced to the
  // missing rainbow, the missing table or the unknown level 42.
  BattleInfo noRainbow = Record(1);
  noRainbow.rainbow = nullptr;
  EXPECT_THROW(agent->CreateBattle(table, noRainbow), std::invalid_argument);
  EXPECT_THROW(agent->CreateBattle(nullptr, Record(1)), std::invalid_argument);
  engine::ConsoleCapture console;
  EXPECT_THROW(agent->CreateBattle(table, Record(42)), std::invalid_argument);
  EXPECT_EQ(agent->battle, nullptr) << "a failed creation leaves no half-made battle";

  // The challenge route is looser: it takes no table and accepts a null rainbow, and the mode
  // stays Challenge.
  BattleInfo challenge = Record(10);
  challenge.rainbow = nullptr;
  agent->CreateChallengeBattle(challenge);
  EXPECT_EQ(agent->battle->battleInfo.battleMode, BattleMode::Challenge);
}

TEST_F(BattleAgentTest, SpawnWaveRaisesANewBestOnly) {
  // The stored best is 305. A best is the level times 100 plus the wave, so wave 7 of level 3
  // gives 307 and beats it, while wave 2 gives 302 and does not.
  Create(3, 305);
  Bests();
  int starts = 0;
  agent->battleEvent->WaveStartEvent.Add([&starts] { ++starts; });
  agent->SpawnWave(3, 7);
  EXPECT_EQ(agent->battle->battleInfo.best, 307);
  EXPECT_EQ(agent->battle->battleInfo.wave, 7);
  EXPECT_EQ(agent->battle->battleState, BattleState::Run);
  // The lower wave still starts and raises WaveStartEvent, which makes two starts, but raises no
  // second best event and leaves 307 in place.
  agent->SpawnWave(3, 2);
  EXPECT_EQ(*bests, (std::vector<std::int32_t>{307}));
  EXPECT_EQ(agent->battle->battleInfo.best, 307);
  EXPECT_EQ(starts, 2);
}

TEST_F(BattleAgentTest, ALockedRainbowUnlocksAtItsLevelAndAnUnlockedOneDrawsItsNextTime) {
  Create(2, 0, false);
  const std::shared_ptr<Rainbow> rainbow = agent->battle->battleInfo.rainbow;
  // Set so the time taken over at the unlock can be recognised: nextTime must become exactly 5000,
  // making the rainbow due at once.
  agent->battle->battleInfo.serverTime = 5000;
  // Wave 4 is one short of the unlock point on level 2; wave 5 reaches it.
  agent->SpawnWave(2, 4);
  EXPECT_FALSE(rainbow->unlocked);
  agent->SpawnWave(2, 5);
  EXPECT_TRUE(rainbow->unlocked);
  EXPECT_EQ(rainbow->nextTime, 5000);

  // Creates a new battle with an unlocked rainbow and returns the next time drawn during creation.
  // Only the seed differs between calls, so differing results can come from nothing else.
  auto draw = [this](std::uint32_t seed) {
    BattleInfo info = Record(2, 0, true);
    info.rainbow->lastTime = 1000;
    info.seed = seed;
    agent->CreateBattle(table, info);
    return agent->battle->battleInfo.rainbow->nextTime;
  };
  std::vector<std::int32_t> times;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    const std::int32_t next = draw(seed);
    // With lastTime at 1000 the draw adds at least 100 and less than 200, so 1199 is the largest
    // value allowed.
    EXPECT_GE(next, 1100);
    EXPECT_LT(next, 1200);
    times.push_back(next);
  }
  // Twenty draws have gone by since seed 3 was used. A source shared between battles would have
  // moved on and would most likely give another time.
  EXPECT_EQ(draw(3), times[3]) << "the draw comes from the battle's seeded source";
}

TEST_F(BattleAgentTest, BuildThenMoveInOneFrameApplyInOrderAtTheNextStep) {
  Create(1);
  engine::SceneObject* model = engine::SceneObject::Create("Tower");
  const GridPos first{1, 0};
  const GridPos second{2, -2};
  // Both commands go in before any step. If the move were applied first, there would be no tower 1
  // to move and the tower would end at (1, 0).
  agent->BuildTower(1, 101, model, BattleFunc::GridPos2Address(first));
  agent->MoveTower(1, BattleFunc::GridPos2Address(second));
  EXPECT_TRUE(agent->battle->towers.Empty()) << "queued, not applied";
  // Steps the battle directly, without an engine frame, so exactly one update separates the queued
  // state from the applied one.
  agent->battle->Update();
  ASSERT_EQ(agent->battle->towers.Count(), 1u);
  auto tower = std::dynamic_pointer_cast<Tower>(agent->battle->towers[0]);
  EXPECT_EQ(tower->gridPos, second);
  // The grid's second coordinate becomes z in the scene and y stays 0, so cell (2, -2) puts the
  // model at (2, 0, -2).
  EXPECT_EQ(model->GetTransform().LocalPosition(), engine::Vector3(2, 0, -2));
}

TEST_F(BattleAgentTest, EditMoveTowerInstallsPathsAroundTheCellsOrRefusesAWalledInEnd) {
  // Grid 2: starts at (0, 0) and (0, -2), the end at (2, -1).
  Create(2);
  // Kept as the reference for both halves: the refused edit must leave these paths as they are,
  // and the accepted one is compared with them.
  const BattleAgent::AddressList before = agent->GetMapPaths();
  ASSERT_EQ(before.Count(), 2u);
  core::Dictionary<std::int32_t, bool> walled;
  // The three cells each lie one step from the end at (2, -1), so no route can reach it any more
  // and the edit must return false.
  for (GridPos cell : {GridPos{2, 0}, GridPos{1, -1}, GridPos{2, -2}}) walled.Set(BattleFunc::GridPos2Address(cell), true);
  EXPECT_FALSE(agent->EditMoveTower(walled));
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(agent->GetMapPaths()[i].Items(), before[i].Items());

  // The first path runs through (1, 0); a tower there sends it round.
  const std::int32_t blocked = BattleFunc::GridPos2Address({1, 0});
  // Makes sure the cell really lies on the first path. Without this the later count of 0 would
  // prove nothing, as the path might never have used the cell.
  ASSERT_EQ(std::count(before[0].begin(), before[0].end(), blocked), 1);
  core::Dictionary<std::int32_t, bool> aside;
  // The value is false here and true in the edit above, yet the new paths must avoid this cell
  // too.
  aside.Set(blocked, false);
  EXPECT_TRUE(agent->EditMoveTower(aside));
  const auto after = agent->GetMapPaths();
  for (std::size_t i = 0; i < 2; ++i) {
    // An empty path would also contain the cell zero times, so emptiness is ruled out first.
    EXPECT_FALSE(after[i].Empty());
    EXPECT_EQ(std::count(after[i].begin(), after[i].end(), blocked), 0) << i;
  }
}

TEST_F(BattleAgentTest, OperationsBeforeABattleRaiseAClearError) {
  // The text of each pair must appear in the error, so it is the name the agent reports; for
  // SetPause that is "Pause". Null models and made-up ids do no harm, because the missing battle
  // is reported before they matter.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"SpawnWave", [this] { agent->SpawnWave(1, 1); }},
      {"BuildTower", [this] { agent->BuildTower(1, 101, nullptr, 0); }},
      {"SellGod", [this] { agent->SellGod(1); }},
      {"KillAllEnemy", [this] { agent->KillAllEnemy(); }},
      {"GetTech", [this] { agent->GetTech(nullptr); }},
      {"TowerLevelUp", [this] { agent->TowerLevelUp(1, 2); }},
      {"SetGodRange", [this] { agent->SetGodRange(1, 2); }},
      {"AddGodSkin", [this] { agent->AddGodSkin(1, 2); }},
      {"Pause", [this] { agent->SetPause(true); }},
      {"EditMoveTower", [this] { agent->EditMoveTower({}); }},
      {"GetMapPaths", [this] { agent->GetMapPaths(); }},
      {"GetDamageAnalytics", [this] { agent->GetDamageAnalytics(); }},
  };
  for (const auto& [name, call] : operations) {
    // Caught by hand, not with EXPECT_THROW, so that the message can be compared. The type alone
    // would not do, since std::invalid_argument is a std::logic_error as well.
    try {
      call();
      ADD_FAILURE() << name << " did not throw";
    } catch (const std::logic_error& error) {
      EXPECT_EQ(std::string(error.what()), std::string("BattleAgent.") + name + ": no battle has been created");
    }
  }
  // The one call here that must work without a battle.
  EXPECT_NO_THROW(agent->DoubleAttack(true));
}

TEST_F(BattleAgentTest, DestroyingTheAgentReleasesTheScriptSide) {
  Create(1);
  BattleEvent& events = *agent->battleEvent;
  int kept = 0;
  int dropped = 0;
  events.MonsterThreat.Add([&dropped](float) { ++dropped; });
  events.GameOverEvent.Add([&dropped](bool) { ++dropped; });
  events.RainbowEvent.Add([&dropped](bool) { ++dropped; });
  events.MonsterSpawned.Add([&dropped](std::int32_t) { ++dropped; });
  // Unlike the four handlers above, this one must survive the clean-up: the agent clears chosen
  // events, not the whole hub.
  events.WaveStartEvent.Add([&kept] { ++kept; });
  // This share keeps the hub alive after the agent is destroyed, so events can still be dispatched
  // to see who is listening.
  const std::shared_ptr<BattleEvent> hub = agent->battleEvent;
  engine::Destroy(object);
  engine::App::Frame(0.1f);
  EXPECT_TRUE(table->disposed);
  dropped = 0;  // the frame's own step may have measured the threat
  hub->DispatchMonsterThreat(1);
  hub->DispatchGameOver(true);
  hub->DispatchRainbow(true);
  hub->DispatchMonsterSpawned(7);
  hub->DispatchWaveStart();
  // If the agent's gold handler were still connected, this would log "AddGoldInt 5".
  hub->DispatchAddGoldEvent(core::BigInteger(5));
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(table->calls->empty()) << "the gold callables were cleared";
}

TEST_F(BattleAgentTest, PauseLogsAndPausesAndSetPathKeepsOnlyWhatTheMapTakes) {
  Create(1);
  engine::ConsoleCapture console;
  agent->SetPause(true);
  EXPECT_TRUE(agent->battle->isPause);
  agent->SetPause(false);
  EXPECT_EQ(console.Count("SetPause True"), 1u);
  EXPECT_EQ(console.Count("SetPause False"), 1u);

  // Serves as the valid input below: paths the map handed out must be accepted when given back.
  const auto installed = agent->GetMapPaths();
  BattleAgent::AddressList broken;
  broken.Add(core::List<std::int32_t>{0, -200});  // not neighbours
  EXPECT_THROW(agent->SetPath(broken), std::invalid_argument);
  // The paths are stored in the battle information only once the map has taken them, so a refused
  // set leaves the field without a value.
  EXPECT_FALSE(agent->battle->battleInfo.paths.has_value());
  agent->SetPath(installed);
  EXPECT_EQ(agent->battle->battleInfo.paths->Count(), 1u);
  EXPECT_EQ(agent->GetMapPaths()[0].Items(), installed[0].Items());
}

}  // namespace
