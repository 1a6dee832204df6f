// SpawnMgr: the wave schedule on its own timer, troops, paths in turn, the bonus-monster swap,
// and the faults it survives.
#include "battle/spawn_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "agent_tables.h"
#include "battle/actions.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_random.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/rules/battle_property.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/god.h"
#include "battle/units/unit_view.h"
#include "battle/attr.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"

namespace {

// One recorded spawn: the update in which it came, the monster's id and the first cell of its
// path.
struct Release {
  int step;
  std::int32_t monsterId;
  GridPos start;
};

// Fixture that drives SpawnMgr by stepping a battle and noting each release. Tests compare the
// noted step numbers, ids and start cells with the schedule in the test tables.
class SpawnMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    ASSERT_NE(agenttest::Tables(), nullptr);
  }
  void TearDown() override {
    battle.reset();
    engine::App::Reset();
  }

  // A running battle on a level, its paths searched, recording every release.
  void Start(std::int32_t level, BattleMode mode = BattleMode::Pve) {
    BattleInfo info;
    info.battleMode = mode;
    info.mapId = level;
    battle = Battle::Create(info);
    battle->map->Init(level);
    battle->map->GenNewPath();
    // Set by hand because the tests call SpawnMgr directly; a wave started through the agent puts
    // the battle into this state itself.
    battle->battleState = BattleState::Run;
    // Relies on the monster being in the battle's list, at the end, by the time the event is
    // raised; otherwise the last entry would be another monster or none.
    battle->battleEvent->MonsterSpawned.Add([this](std::int32_t id) {
      const auto& monster = std::dynamic_pointer_cast<Monster>(battle->monsters[battle->monsters.Count() - 1]);
      released.push_back({step, id, monster->path->path[0]});
    });
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the update, so a release in the very first update is step 1. The count runs
      // on across calls and waves, and through pauses too.
      ++step;
      battle->Update();
    }
  }
  std::vector<int> ReleaseSteps() const {
    std::vector<int> steps;
    for (const Release& r : released) steps.push_back(r.step);
    return steps;
  }
  SpawnMgr& spawner() { return *battle->spawnMgr; }

  std::shared_ptr<Battle> battle;
  std::vector<Release> released;
  int step = 0;
};

// A troop reads as monster, count, delay in seconds and interval in steps. Ten steps make a
// second, so [7, 3, 5, 10] releases at 50, 60 and 70. With delay 0 the first comes at step 1 and
// the others 5 steps apart, at 6 and 11.
TEST_F(SpawnMgrTest, TroopsReleaseAtTheirDelayThenAtIntervalsFromTheTroopStart) {
  struct Case {
    std::int32_t wave;
    std::vector<int> steps;
  };
  // Wave 1 is the troop [7, 3, 5, 10], wave 2 [7, 3, 0, 5]: 0 seconds count as one tick.
  for (const Case& c : {Case{1, {50, 60, 70}}, Case{2, {1, 6, 11}}}) {
    SCOPED_TRACE(c.wave);
    // Start makes a new battle but leaves these two alone, so they are cleared here; the second
    // case would otherwise inherit the first one's releases and step count.
    released.clear();
    step = 0;
    Start(1);
    spawner().SpawnWave(c.wave);
    EXPECT_EQ(spawner().leftMonsterCount, 3);
    EXPECT_EQ(spawner().curWave, c.wave);
    // Runs past the last release at step 70, so a surplus fourth monster, due at 80, would show as
    // well.
    Steps(80);
    EXPECT_EQ(ReleaseSteps(), c.steps);
    EXPECT_EQ(spawner().leftMonsterCount, 0);
    EXPECT_TRUE(spawner().IsSpawnAllMonster());
    EXPECT_EQ(battle->monsters.Count(), 3u);
  }
}

// 3 times 1.5 is 4.5 and becomes 5; 1 times 1.5 becomes 2. Rounding the sum of 4 monsters instead
// would give 6, so the 7 shows that each troop is rounded by itself.
TEST_F(SpawnMgrTest, EnemyFactorRoundsUpEveryTroop) {
  Start(10, BattleMode::Challenge);
  spawner().SpawnWave(1);
  // Troops of 3 and 1 with factor 1.5: 5 and 2.
  EXPECT_EQ(spawner().leftMonsterCount, 7);
  Steps(100);
  EXPECT_EQ(released.size(), 7u);
  EXPECT_EQ(spawner().leftMonsterCount, 0);
}

TEST_F(SpawnMgrTest, MonstersTakeThePathsInTurnAcrossWaves) {
  Start(2);
  const std::vector<GridPos> starts = battle->map->paths.Keys();
  ASSERT_EQ(starts.size(), 2u);
  spawner().SpawnWave(1);
  // Five steps must be enough for all three monsters of wave 1, because starting wave 2 drops any
  // still pending.
  Steps(5);
  spawner().SpawnWave(2);
  Steps(5);
  ASSERT_EQ(released.size(), 6u);
  // Wave 1 releases an odd number, so wave 2 must begin on the second path. If the turn started
  // over with each wave, entry 3 would come from the first start again.
  for (std::size_t i = 0; i < released.size(); ++i) EXPECT_EQ(released[i].start, starts[i % 2]) << i;
  // The index counts releases and is not wrapped at the number of paths: six releases leave it at
  // 6.
  EXPECT_EQ(spawner().pathIndex, 6);
}

TEST_F(SpawnMgrTest, PauseDelaysReleasesAndANewWaveDropsThePendingOnes) {
  Start(1);
  spawner().SpawnWave(1);
  Steps(40);
  // The ten paused updates count as steps but not as schedule time, which moves the first release
  // from 50 to 60.
  battle->isPause = true;
  Steps(10);
  battle->isPause = false;
  // Stops at step 65, after the release at 60 and before the next one at 70, so two monsters of
  // wave 1 are still pending.
  Steps(15);
  EXPECT_EQ(ReleaseSteps(), (std::vector<int>{60}));
  // Starts after step 65, so its releases at 1, 6 and 11 land on steps 66, 71 and 76.
  spawner().SpawnWave(2);
  Steps(30);
  // The two left of wave 1 never come; wave 2 releases its three.
  EXPECT_EQ(ReleaseSteps(), (std::vector<int>{60, 66, 71, 76}));
}

TEST_F(SpawnMgrTest, WavesWithoutAGroupScheduleNothingAndKeepTheCounts) {
  Start(1);
  spawner().SpawnWave(2);
  Steps(1);
  // One of three monsters is out, so this is 2, a value that a reset to 0 or a new schedule would
  // visibly change.
  const std::int32_t left = spawner().leftMonsterCount;
  engine::ConsoleCapture console;
  // Outside 1-10, a slot the level lacks, a group the tables lack.
  for (std::int32_t wave : {0, 11, 4, 3}) {
    spawner().SpawnWave(wave);
    EXPECT_EQ(spawner().curWave, 2) << wave;
    EXPECT_EQ(spawner().leftMonsterCount, left) << wave;
  }
  // Waves 0 and 11 share the range message; waves 4 and 3 each have a message of their own, so the
  // log tells the cases apart.
  EXPECT_EQ(console.Count("SpawnWave: wave"), 2u);
  EXPECT_EQ(console.Count("SpawnWave: the level has no enemy group for wave 4"), 1u);
  EXPECT_EQ(console.Count("SpawnWave: enemy group 999 of wave 3 is missing"), 1u);
  // Long enough for the releases at steps 6 and 11 to come if they were still scheduled. A refused
  // wave keeps the counters but still clears the timer.
  Steps(20);
  EXPECT_EQ(released.size(), 1u) << "the pending releases of wave 2 were dropped";
}

TEST_F(SpawnMgrTest, AReleaseWithoutAPathIsDroppedButCountedSoTheWaveCanBeWon) {
  BattleInfo info;
  info.mapId = 1;
  battle = Battle::Create(info);
  battle->map->Init(1);  // no path searched
  battle->battleState = BattleState::Run;
  // A list rather than a flag, so that a second GameOverEvent would show.
  std::vector<bool> results;
  battle->battleEvent->GameOverEvent.Add([&results](bool win) { results.push_back(win); });
  engine::ConsoleCapture console;
  battle->spawnMgr->SpawnWave(2);
  // Covers the three releases at steps 1, 6 and 11. Each finds no path and adds no monster but
  // still lowers the count, and once it reaches 0 with no monster on the map the battle is won.
  for (int i = 0; i < 15; ++i) battle->Update();
  EXPECT_EQ(battle->monsters.Count(), 0u);
  EXPECT_EQ(battle->spawnMgr->leftMonsterCount, 0);
  EXPECT_EQ(console.Count("SpawnMonster: no monster path is installed, monster 7 is dropped"), 3u);
  EXPECT_EQ(results, (std::vector<bool>{true}));
}

TEST_F(SpawnMgrTest, RainbowSwapsFlaggedMonstersOncePerHourFromTheSeededSource) {
  // Plays wave 1 of level 2 in a new battle and returns the released ids in order. The random
  // source is seeded after Start and before the wave, so the draw for the swap depends on this
  // seed.
  auto play = [this](std::uint32_t seed) {
    released.clear();
    step = 0;
    Start(2);
    battle->battleRandom->Seed(seed);
    battle->battleInfo.serverTime = 1000;
    battle->battleInfo.rainbow = std::make_shared<Rainbow>();
    battle->battleInfo.rainbow->unlocked = true;
    // Equal to the server time: a rainbow is due as soon as its time is reached, not only after
    // it.
    battle->battleInfo.rainbow->nextTime = 1000;
    spawner().SpawnWave(1);
    Steps(5);
    std::vector<std::int32_t> ids;
    for (const Release& r : released) ids.push_back(r.monsterId);
    return ids;
  };
  const std::vector<std::int32_t> first = play(11);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_TRUE(first[0] == 56 || first[0] == 57) << first[0];
  // The first swap moves the next time an hour ahead, to 4600, so the other monsters of the wave
  // keep id 7.
  EXPECT_EQ(first[1], 7);
  EXPECT_EQ(first[2], 7);
  EXPECT_EQ(battle->battleInfo.rainbow->nextTime, 1000 + 3600);
  EXPECT_EQ(play(11), first) << "the same seed gives the same swap";

  // Both bonus monsters come up over a few seeds.
  bool sawA = false;
  bool sawB = false;
  // One seed can show only one of the two ids, so several are tried. The seeds are fixed, which
  // makes the outcome the same in each run.
  for (std::uint32_t seed = 0; seed < 16; ++seed) {
    const std::int32_t id = play(seed)[0];
    sawA = sawA || id == 56;
    sawB = sawB || id == 57;
  }
  EXPECT_TRUE(sawA && sawB);

  // Locked, or not yet due: no swap.
  Start(2);
  battle->battleInfo.rainbow = std::make_shared<Rainbow>();
  // Due from the start, so only the lock can be what prevents the swap.
  battle->battleInfo.rainbow->nextTime = 0;
  released.clear();
  spawner().SpawnWave(1);
  Steps(1);
  EXPECT_EQ(released.at(0).monsterId, 7);
  // Changed in the middle of the wave: the rainbow is now unlocked and only its later time holds
  // the swap back. The second monster is checked when it is released.
  battle->battleInfo.rainbow->unlocked = true;
  battle->battleInfo.rainbow->nextTime = 5000;
  Steps(1);
  EXPECT_EQ(released.at(1).monsterId, 7);
}

// Of three monsters, the first is killed and pays, the second is killed and pays nothing, and the
// third is removed without a kill. All three end up dead and raise OnDead, which passes on whether
// it was a kill.
TEST_F(SpawnMgrTest, KilledMonstersPayTheirGoldWithTheRuneBonus) {
  Start(1);
  std::vector<std::string> gold;
  int kills = 0;
  battle->battleEvent->AddGoldEvent.Add([&gold](const core::BigInteger& g) { gold.push_back(g.ToString()); });
  battle->battleEvent->KillEnemyEvent.Add([&kills] { ++kills; });
  // 10 gold with a quarter more is 12.5, paid as 12: the fraction is dropped.
  battle->battleProperty->runeMonsterDropMoreGoldRate = 0.25f;
  const auto path = battle->map->paths.Values().at(0);
  auto rich = battle->UnitActions().SpawnMonster(7, {0, 0}, path);
  rich->gold = 10;
  auto poor = battle->UnitActions().SpawnMonster(8, {0, 0}, path);
  auto cleared = battle->UnitActions().SpawnMonster(7, {0, 0}, path);
  cleared->gold = 10;
  std::vector<bool> deaths;
  // Subscribed before the despawns, as the event is raised during them.
  for (const auto& m : {rich, poor, cleared}) m->OnDead.Add([&deaths](bool killed) { deaths.push_back(killed); });
  battle->UnitActions().DespawnMonster(rich, true);
  battle->UnitActions().DespawnMonster(poor, true);
  battle->UnitActions().DespawnMonster(cleared, false);
  EXPECT_EQ(gold, (std::vector<std::string>{"12"}));
  // KillEnemyEvent goes with paid gold: the second monster is killed too, but does not count here.
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(deaths, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(rich->IsDead() && poor->IsDead() && cleared->IsDead());
}

}  // namespace

namespace {

// Adds nothing to the spawn fixture; it only gives the sword test a suite name of its own.
class SwordTest : public SpawnMgrTest {};

TEST_F(SwordTest, ASwordNeedsAHostAndLeavesAfterItsDuration) {
  Start(1);
  engine::ConsoleCapture console;
  // Without a host the spawn gives back null, logs the reason and leaves the unit list empty.
  EXPECT_EQ(battle->UnitActions().SpawnSword(nullptr, 1, 5), nullptr);
  EXPECT_EQ(console.Count("SpawnSword: the sword has no host tower and is not spawned"), 1u);
  EXPECT_TRUE(battle->units.Empty());

  // Built directly and never added to the battle's towers; the sword only needs it as a host and
  // takes its position from it.
  auto host = std::make_shared<Tower>(battle, 1, 101);
  host->pos = {2, 0, -1};
  auto brief = battle->UnitActions().SpawnSword(host, 1, 0.5f);
  auto lasting = battle->UnitActions().SpawnSword(host, 1, 3);
  ASSERT_NE(brief, nullptr);
  EXPECT_EQ(brief->Pos(), host->pos);
  EXPECT_EQ(battle->units.Count(), 2u);
  // At ten steps a second the short sword lasts 5 steps and is gone after 6, while the one of 3
  // seconds is still there.
  Steps(6);
  EXPECT_TRUE(brief->IsDead());
  EXPECT_FALSE(lasting->IsDead());
  EXPECT_EQ(battle->units.Count(), 1u);
  // Makes 31 steps in all, just past the 30 of the longer sword. Expired swords must leave the
  // unit list as well as being dead.
  Steps(25);
  EXPECT_TRUE(lasting->IsDead());
  EXPECT_TRUE(battle->units.Empty());
}

}  // namespace

namespace {

// Both gods have id 6, so the difference in attack can only come from the Attr component on the
// scene object.
TEST_F(SpawnMgrTest, AGodTakesItsAttributesFromItsAttrOrKeepsItsDefaults) {
  Start(1);
  engine::SceneObject* plain = engine::SceneObject::Create("God plain");
  engine::ConsoleCapture console;
  auto bare = battle->UnitActions().SpawnGod(6, plain, {1, 0});
  EXPECT_EQ(bare->attackPower, 0);
  EXPECT_EQ(console.Count("SpawnGod: god 6 has no Attr on its scene object and keeps its default attributes"), 1u);

  engine::SceneObject* dressed = engine::SceneObject::Create("God dressed");
  // Added before the spawn, because SpawnGod looks for the component while it creates the god.
  Attr* attr = dressed->AddComponent<Attr>();
  attr->attack = BigInt{15, 3};
  auto god = battle->UnitActions().SpawnGod(6, dressed, {2, 0});
  // The pair stands for 15 times ten to the power 3, hence 15000.
  EXPECT_EQ(god->attackPower, 15000);
  // The god without attributes counts too: a missing Attr is logged but does not refuse the spawn.
  EXPECT_EQ(battle->gods.Count(), 2u);
  EXPECT_EQ(god->view.Get(), dressed->GetComponent<UnitView>());
}

}  // namespace
