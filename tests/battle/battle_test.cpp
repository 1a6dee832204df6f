/*
 * Drives whole battles through Update and checks what each step leaves behind: the order of its
 * phases, when dead units leave the lists, what a pause holds back, when the battle is won and how
 * queued records are applied. Tests set up units or queue records, run one or more steps, then
 * compare the lists, the shared log of unit updates and the captured console. Records queued
 * before a step apply early in it, while those queued during it wait for the next.
 * BattleRecordsTest adds the config tables from which towers and gods are built.
 */
#include "battle/battle.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/actions.h"
#include "battle/base/battle_layer.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/canvas.h"
#include "table/config.h"
#include "table/table_file_builder.h"
#include "table/table_json.h"

namespace {

using RecordType = BattleRecord::RecordType;

TEST_F(BattleTest, ANewBattleIsStoppedWithItsMembersAndSharesTheRecordLists) {
  BattleInfo info;
  info.mapId = 3;
  auto shared = Battle::Create(info);
  EXPECT_EQ(shared->battleState, BattleState::Stop);
  EXPECT_FALSE(shared->isPause);
  ASSERT_TRUE(shared->battleTimer && shared->map && shared->spawnMgr && shared->actions && shared->bulletMgr &&
              shared->battleEvent && shared->battleProperty && shared->battleRecord && shared->battleAnalytics);
  EXPECT_EQ(shared->map->levelWorldMapId, -1);
  EXPECT_EQ(shared->battleInfo.mapId, 3);
  // The battle has its own copy of the record but shares the tower level list, so a level raised
  // after creation is visible through it.
  info.TowerLevelUp(8, 4);
  EXPECT_EQ(shared->battleInfo.GetTowerLevel(8), 4);
  EXPECT_EQ(shared->map->battle.lock(), shared);
}

TEST_F(BattleTest, UiPoolIsThePanelsPoolChildMadeFirstWhenMissing) {
  engine::SceneObject* panel = engine::SceneObject::Create("Panel");
  engine::SceneObject::Create("Label", panel);
  BattleInfo info;
  info.uiPanel = &panel->GetTransform();
  auto first = Battle::Create(info);
  ASSERT_TRUE(first->uiPool);
  EXPECT_EQ(first->uiPool->GetSceneObject()->Name(), "Pool");
  // The pool is placed ahead of the Label that was already there, at index 0.
  EXPECT_EQ(first->uiPool->GetChildIndex(), 0u);
  EXPECT_EQ(first->uiPool->Parent(), &panel->GetTransform());

  auto second = Battle::Create(info);
  // A second battle on the same panel finds the existing pool. The panel keeps 2 children, Label
  // and Pool, instead of gaining one with each battle.
  EXPECT_EQ(second->uiPool, first->uiPool);
  EXPECT_EQ(panel->ChildCount(), 2u);

  // The battle made by the base fixture was given no panel, so it has no pool.
  EXPECT_FALSE(battle->uiPool);
}

TEST_F(BattleTest, UiCanvasIsTheCanvasOfTheObjectNamedCanvas) {
  EXPECT_FALSE(battle->uiCanvas);
  engine::SceneObject* root = engine::SceneObject::Create("Interface");
  engine::SceneObject* named = engine::SceneObject::Create("Canvas", root);
  // The canvas is looked up when a battle is created, so each stage of this test makes a new one.
  EXPECT_FALSE(Battle::Create(BattleInfo())->uiCanvas) << "an object named Canvas without a canvas";

  engine::Canvas* canvas = named->AddComponent<engine::Canvas>();
  // A second object of the same name, under a root made later, must not be chosen over the first.
  engine::SceneObject::Create("Canvas", engine::SceneObject::Create("Later"))->AddComponent<engine::Canvas>();
  auto withCanvas = Battle::Create(BattleInfo());
  EXPECT_EQ(withCanvas->uiCanvas.Get(), canvas);
  // Unlike the canvas, the camera is not looked up at creation; it stays empty until assigned.
  EXPECT_FALSE(withCanvas->battleCamera);
}

TEST_F(BattleTest, OneStepRunsItsPhasesInOrder) {
  auto monster = AddMonster("monster");
  AddTower(1);
  AddGod(7);
  battle->AddUnit(std::make_shared<Logged<Unit>>(log, "unit", battle));
  auto bullet = AddBullet();
  // A starting x of 5 makes the order visible: the timer must read lastPos as 5, and the bullet's
  // single step then moves it to 6.
  bullet->pos = {5, 0, 0};
  battle->battleTimer->NextFrame([&] {
    // LastPos was taken before the timers ran.
    log->push_back("timer lastPos " + std::to_string(static_cast<int>(bullet->lastPos.x)));
  });
  battle->battleEvent->MonsterThreat.Add([&](float) { log->push_back("threat"); });
  battle->spawnMgr->spawnTimer->NextFrame([&] { log->push_back("spawner"); });
  battle->battleState = BattleState::Run;
  // One monster still to spawn keeps the win test from ending the battle during this step.
  battle->spawnMgr->leftMonsterCount = 1;

  battle->Update();
  // The bullet writes nothing to the log, so its place among the phases is not fixed here; only
  // its step count and position are checked.
  EXPECT_EQ(*log, (std::vector<std::string>{"timer lastPos 5", "threat", "monster", "tower 1", "god 7", "unit",
                                            "spawner"}));
  EXPECT_EQ(bullet->steps, 1);
  EXPECT_EQ(bullet->pos.x, 6);
}

TEST_F(BattleTest, DeadUnitsLeaveTheListsAtTheNextStepAndAreNotUpdated) {
  auto killedByTimer = AddMonster("killed by timer");
  auto survivor = AddMonster("survivor");
  auto tower = AddTower(1);
  // Timers fire before the dead are removed and the units updated, so this monster dies and leaves
  // both lists within one step, without logging an update.
  battle->battleTimer->NextFrame([&] { killedByTimer->SetIsDead(true); });
  // A tower killed between steps is dropped before it could act.
  tower->SetIsDead(true);

  battle->Update();
  EXPECT_EQ(*log, std::vector<std::string>{"survivor"});
  EXPECT_EQ(battle->monsters.Count(), 1u);
  EXPECT_EQ(battle->moveUnits.Count(), 1u);
  EXPECT_TRUE(battle->towers.Empty());

  // Dying during the unit updates: still listed until the next step, then dropped in order.
  auto later = AddMonster("later");
  survivor->SetIsDead(true);
  // Setting the flag does not touch the lists; removal is left to the next Update.
  EXPECT_EQ(battle->monsters.Count(), 2u);
  battle->Update();
  EXPECT_EQ(battle->monsters.Items(), (std::vector<std::shared_ptr<Unit>>{later}));
}

TEST_F(BattleTest, SleepingTowersAndGodsAreNotUpdated) {
  AddTower(1);
  // Working is separate from being dead: a sleeping unit is only passed over by the update.
  AddTower(2)->working = false;
  AddGod(9)->working = false;
  battle->Update();
  EXPECT_EQ(*log, std::vector<std::string>{"tower 1"});
}

TEST_F(BattleTest, PausedBattlesFireTimersAndMoveProjectilesButNoMonster) {
  AddMonster("monster");
  auto bullet = AddBullet();
  int buffExpired = 0;
  int spawns = 0;
  // A delay of 0.2 is two ticks, so it expires within the three paused steps: battle timers keep
  // counting during a pause.
  battle->battleTimer->TimeOut(0.2f, [&] { ++buffExpired; });
  battle->spawnMgr->spawnTimer->NextFrame([&] { ++spawns; });
  battle->battleState = BattleState::Run;
  battle->spawnMgr->leftMonsterCount = 1;
  battle->isPause = true;

  for (int i = 0; i < 3; ++i) battle->Update();
  EXPECT_EQ(buffExpired, 1);
  EXPECT_EQ(bullet->steps, 3);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(spawns, 0);
  // The spawner has its own timer, which does not advance while paused. The callback queued before
  // the pause is kept and fires on the first step after it.
  EXPECT_EQ(battle->spawnMgr->spawnTimer->Index(), 0u);

  battle->isPause = false;
  battle->Update();
  EXPECT_EQ(spawns, 1);
  EXPECT_EQ(*log, std::vector<std::string>{"monster"});
}

// A win needs a running battle that is not paused, no monsters left to spawn and none alive. The
// test lifts one obstacle at a time and expects silence until the last is gone.
TEST_F(BattleTest, TheWinEventFiresOnceAndAStartFromItsHandlerIsOverridden) {
  std::vector<bool> results;
  battle->battleEvent->GameOverEvent.Add([&](bool win) {
    results.push_back(win);
    // Tries to restart the battle from inside the event. The step sets Stop after the handlers
    // return, so this write is lost; if it held, the later updates would report further wins.
    battle->battleState = BattleState::Run;
  });
  battle->battleState = BattleState::Run;
  battle->spawnMgr->leftMonsterCount = 1;
  battle->Update();
  EXPECT_TRUE(results.empty());

  battle->spawnMgr->leftMonsterCount = 0;
  battle->isPause = true;
  battle->Update();
  EXPECT_TRUE(results.empty());

  battle->isPause = false;
  auto monster = AddMonster("last");
  battle->Update();
  EXPECT_TRUE(results.empty());

  // The dead monster is dropped before the win test runs, so the same step already reports the
  // win.
  monster->SetIsDead(true);
  battle->Update();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(battle->battleState, BattleState::Stop);
  for (int i = 0; i < 5; ++i) battle->Update();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(BattleTest, MonstersAreOrderedAndTheThreatMeasuredOnEveryThirdStep) {
  auto path = std::make_shared<MapPath>();
  path->SetPath(core::List<GridPos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  auto slow = AddMonster("slow");
  auto fast = AddMonster("fast");
  auto lost = AddMonster("off the path");
  slow->path = fast->path = lost->path = path;
  slow->moveDist = 1;
  slow->pos = {1.2f, 0, 0.3f};
  fast->moveDist = 3;
  fast->pos = {2.6f, 0, -0.2f};
  lost->moveDist = 2;
  // Stands on no cell of the path, yet is still ordered by its moveDist of 2, between the other
  // two.
  lost->pos = {3, 0, 5};

  std::vector<float> threats;
  // The value is the share of the path still ahead of the leading monster. Position (2.6, -0.2)
  // rounds to cell (3, 0), index 3 of 4, giving 1 - 3/4 = 0.25.
  battle->battleEvent->MonsterThreat.Add([&](float remaining) { threats.push_back(remaining); });
  battle->Update();
  EXPECT_EQ(battle->monsters.Items(), (std::vector<std::shared_ptr<Unit>>{fast, lost, slow}));
  // The fast one stands on cell 3 of 4.
  EXPECT_EQ(threats, std::vector<float>{0.25f});

  // Steps 2 and 3 neither sort nor measure, so the new distance changes the order only at step 4.
  slow->moveDist = 10;
  battle->Update();
  battle->Update();
  EXPECT_EQ(battle->monsters[0], fast);
  EXPECT_EQ(threats.size(), 1u);
  battle->Update();
  EXPECT_EQ(battle->monsters[0], slow);
  EXPECT_EQ(threats.size(), 2u);

  for (auto& monster : battle->monsters) monster->SetIsDead(true);
  // Steps 5 to 7 follow, and step 7 is the next to measure. With no monsters left, the threat is
  // 1.
  for (int i = 0; i < 3; ++i) battle->Update();
  EXPECT_EQ(threats.back(), 1.0f);
}

// Towers of type 101 and god 6 are built from these tables.
std::shared_ptr<Config> RecordTables() {
  TableFileBuilder builder;
  builder.Add("Tower", ParseTableJson(R"([{"Type": 101, "Kind": 1, "ComposeLevel": 1, "UpgradeType": 1,
                                           "AttackFix": 1.0}])", "Tower"), "Tower");
  builder.Add("TowerUpgrade", ParseTableJson(R"([{"Level": 1, "MLevel1": "10"}])", "TowerUpgrade"), "TowerUpgrade");
  builder.Add("God", ParseTableJson(R"([{"Id": 6}])", "God"), "God");
  return Config::Load(builder.Finish());
}

// Adds the config that building towers and gods from records draws on. It is set after the base
// SetUp because that is what makes the battle.
class BattleRecordsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    battle->config = RecordTables();
    ASSERT_NE(battle->config, nullptr);
  }
  // A model as a build record receives it: inactive, with one child. A test can then see that
  // building activates it and passes the layer on to the child.
  engine::SceneObject* Model(const std::string& name) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    engine::SceneObject::Create("Character", object);
    object->SetActive(false);
    return object;
  }
};

TEST_F(BattleRecordsTest, BuildTowerPlacesTheSceneObjectAndTheTower) {
  engine::SceneObject* pool = engine::SceneObject::Create("Pool");
  battle->poolRoot = &pool->GetTransform();
  engine::SceneObject* model = Model("Tower");
  // The arguments are tower id, tower type and packed cell. -305 unpacks to x = 3 and y = -5, and
  // the grid's y becomes world z.
  Queue(RecordType::BuildTower, {4, 101, -305}, model);
  battle->Update();

  ASSERT_EQ(battle->towers.Count(), 1u);
  auto tower = std::dynamic_pointer_cast<Tower>(battle->towers[0]);
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->towerId, 4);
  EXPECT_EQ(tower->gridPos, GridPos(3, -5));
  EXPECT_EQ(tower->pos, (engine::Vector3{3, 0, -5}));
  EXPECT_EQ(battle->GetTower(GridPos{3, -5}), tower);
  EXPECT_EQ(battle->GetTowerData().Keys(), std::vector<GridPos>{GridPos(3, -5)});

  ASSERT_TRUE(tower->view);
  EXPECT_EQ(tower->view->GetSceneObject(), model);
  // View and tower refer to each other, the view through a weak pointer, so it does not keep a
  // sold tower alive.
  EXPECT_EQ(tower->view->unit.lock(), tower);
  EXPECT_TRUE(model->ActiveFlag());
  // The model is moved under poolRoot, and its position is set relative to that parent.
  EXPECT_EQ(model->GetTransform().Parent(), &pool->GetTransform());
  EXPECT_EQ(model->GetTransform().LocalPosition(), (engine::Vector3{3, 0, -5}));
  EXPECT_EQ(model->Layer(), BattleLayer::battle);
  EXPECT_EQ(model->GetChild(0)->Layer(), BattleLayer::battle);
}

TEST_F(BattleRecordsTest, MovingAnUnknownTowerIsLoggedAndTheOtherRecordsApplyOnce) {
  engine::ConsoleCapture console;
  Queue(RecordType::BuildTower, {1, 101, 0}, Model("Tower"));
  // No tower has id 99. The failure is only logged, so the move queued behind it still reaches
  // tower 1, which was built in this same step.
  Queue(RecordType::MoveTower, {99, -102});
  Queue(RecordType::MoveTower, {1, -203});
  battle->Update();

  EXPECT_EQ(console.Count("cant find tower 99 "), 1u);
  EXPECT_EQ(console.Count("try move null tower"), 1u);
  ASSERT_EQ(battle->towers.Count(), 1u);
  auto tower = std::dynamic_pointer_cast<Tower>(battle->towers[0]);
  EXPECT_EQ(tower->gridPos, GridPos(2, -3));
  EXPECT_EQ(tower->view->GetTransform().LocalPosition(), (engine::Vector3{2, 0, -3}));

  // A second step must not build the tower again: applied records have left the queue.
  battle->Update();
  EXPECT_EQ(battle->towers.Count(), 1u);
  EXPECT_TRUE(battle->battleRecord->records.Empty());
}

TEST_F(BattleRecordsTest, ASoldTowerStillListedIsMovedThenDroppedInTheSameStep) {
  auto tower = AddTower(1);
  Queue(RecordType::SellTower, {1});
  // Selling only marks the tower dead. It stays listed until the records are done, so this move
  // still finds it and sets (1, -2).
  Queue(RecordType::MoveTower, {1, -102});
  battle->Update();
  EXPECT_TRUE(tower->IsDead());
  EXPECT_EQ(tower->gridPos, GridPos(1, -2));
  EXPECT_TRUE(battle->towers.Empty());

  engine::ConsoleCapture console;
  // By now the tower has left the list. The same kind of record only logs its two messages, and
  // the old cell stays.
  Queue(RecordType::MoveTower, {1, -405});
  battle->Update();
  EXPECT_EQ(console.Count("cant find tower 1 "), 1u);
  EXPECT_EQ(console.Count("try move null tower"), 1u);
  EXPECT_EQ(tower->gridPos, GridPos(1, -2));
}

TEST_F(BattleRecordsTest, MalformedRecordsAreSkippedWithAnErrorAndTheRestApplyOnce) {
  engine::ConsoleCapture console;
  AddTower(1);
  Queue(RecordType::SleepTower, {1});
  // The bad records stand between two good ones for tower 1, so both outcomes show that a skipped
  // record does not stop the queue.
  Queue(RecordType::MoveTower, {1});
  Queue(RecordType::BuildTower, {2, 101, -100});
  // This value is no known record type. The test expects no particular message, only that the
  // records behind it still apply.
  Queue(static_cast<RecordType>(42), {1});
  Queue(RecordType::BuildGod, {3});
  Queue(RecordType::MoveTower, {1, -101});
  battle->Update();

  EXPECT_EQ(console.Count("skip record of type 3: it needs 2 arguments and has 1"), 1u);
  EXPECT_EQ(console.Count("skip record of type 5: the scene object to build on is missing"), 1u);
  EXPECT_EQ(console.Count("skip record of type 7: it needs 2 arguments and has 1"), 1u);
  EXPECT_EQ(battle->towers.Count(), 1u);
  auto tower = std::dynamic_pointer_cast<Tower>(battle->towers[0]);
  ASSERT_NE(tower, nullptr);
  EXPECT_FALSE(tower->working);
  EXPECT_EQ(tower->gridPos, GridPos(1, -1));
  EXPECT_TRUE(battle->battleRecord->records.Empty());
}

TEST_F(BattleRecordsTest, RecordsQueuedDuringAStepApplyAtTheNextStep) {
  auto tower = AddTower(1);
  bool queued = false;
  battle->battleEvent->MonsterThreat.Add([&](float) {
    // The threat event fires again on later measuring steps; the flag keeps this to one queued
    // record.
    if (queued) return;
    queued = true;
    Queue(RecordType::SleepTower, {1});
  });
  // One queued while the records of a step apply, from the kill-all's death handler.
  auto monster = AddMonster("monster");
  monster->OnDead.Add([&](bool) { Queue(RecordType::MoveTower, {1, -204}); });
  Queue(RecordType::KillAllMonsters);

  battle->Update();
  EXPECT_TRUE(queued);
  EXPECT_TRUE(tower->working);
  EXPECT_EQ(tower->gridPos, GridPos());
  // Both new records wait, including the one queued while the step was still applying records. A
  // step therefore does not chase records that its own handlers add.
  EXPECT_EQ(battle->battleRecord->records.Count(), 2u);

  battle->Update();
  EXPECT_FALSE(tower->working);
  EXPECT_EQ(tower->gridPos, GridPos(2, -4));
}

TEST_F(BattleRecordsTest, KillAllDespawnsEveryMonsterWithoutGold) {
  int gold = 0;
  int kills = 0;
  battle->battleEvent->AddGoldEvent.Add([&](const core::BigInteger&) { ++gold; });
  battle->battleEvent->KillEnemyEvent.Add([&] { ++kills; });
  auto first = AddMonster("first");
  auto second = AddMonster("second");
  first->gold = second->gold = 10;
  std::vector<bool> deaths;
  for (auto& m : {first, second}) m->OnDead.Add([&](bool killed) { deaths.push_back(killed); });
  // Already dead before the record applies, so it must not die a second time: only the first
  // monster reports a death, with false because it was not killed for gold.
  second->SetIsDead(true);

  Queue(RecordType::KillAllMonsters);
  battle->Update();
  EXPECT_TRUE(first->IsDead());
  EXPECT_TRUE(battle->monsters.Empty());
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(deaths, std::vector<bool>{false});
  // Both monsters carry 10 gold, so a payout or a counted kill would show up here.
  EXPECT_EQ(gold + kills, 0);
  EXPECT_TRUE(battle->moveUnits.Empty());
}

TEST_F(BattleRecordsTest, AMonsterKilledForGoldPaysWithTheRuneBonus) {
  std::vector<std::string> events;
  battle->battleEvent->KillEnemyEvent.Add([&] { events.push_back("kill"); });
  battle->battleEvent->AddGoldEvent.Add([&](const core::BigInteger& gold) { events.push_back(gold.ToString()); });
  battle->battleProperty->runeMonsterDropMoreGoldRate = 0.25f;
  auto rich = AddMonster("rich");
  rich->gold = 10;
  rich->pos = {4, 0, -2};
  auto poor = AddMonster("poor");
  std::vector<bool> deaths;
  poor->OnDead.Add([&](bool killed) { deaths.push_back(killed); });

  battle->actions->DespawnMonster(rich, true);
  battle->actions->DespawnMonster(poor, true);
  // 10 gold with the 0.25 bonus is 12.5, paid as 12. The poor monster, given no gold, adds neither
  // a kill nor a payment.
  EXPECT_EQ(events, (std::vector<std::string>{"kill", "12"}));
  // The position stays that of the monster that paid; the poor one dying after it does not replace
  // it, though its OnDead still reports true.
  EXPECT_EQ(battle->lastMonsterDiePosition, (engine::Vector3{4, 0, -2}));
  EXPECT_EQ(deaths, std::vector<bool>{true});
}

TEST_F(BattleRecordsTest, GodRecordsWakeSleepMoveAndSell) {
  engine::ConsoleCapture console;
  engine::SceneObject* model = Model("God");
  Queue(RecordType::BuildGod, {6, -102}, model);
  // Sleeps the god built by the record before it, so a record sees the effects of earlier ones in
  // the same step.
  Queue(RecordType::SleepGod, {6});
  Queue(RecordType::WakeGod, {5});
  battle->Update();
  ASSERT_EQ(battle->gods.Count(), 1u);
  auto god = battle->gods[0];
  EXPECT_EQ(god->id, 6);
  EXPECT_FALSE(god->working);
  EXPECT_EQ(god->pos, (engine::Vector3{1, 0, -2}));
  EXPECT_EQ(console.Count("cant find god 5 "), 1u);

  Queue(RecordType::WakeGod, {6});
  Queue(RecordType::MoveGod, {6, -304});
  battle->Update();
  EXPECT_TRUE(god->working);
  EXPECT_EQ(god->pos, (engine::Vector3{3, 0, -4}));
  EXPECT_EQ(model->GetTransform().LocalPosition(), (engine::Vector3{3, 0, -4}));

  Queue(RecordType::SellGod, {6});
  battle->Update();
  EXPECT_TRUE(god->IsDead());
  // The sold god is only required to be marked dead after the first step; the list is checked
  // after a second one.
  battle->Update();
  EXPECT_TRUE(battle->gods.Empty());
}

TEST_F(BattleRecordsTest, ChangePropertyRecomputesTheTowersAttackSpeed) {
  auto melee = AddTower(1);
  melee->towerKind = TowerKind::Melee;
  auto magic = AddTower(2);
  // Changing the table does not reach the towers by itself. They take on the new speed when the
  // ChangeProperty record applies, each by its own kind, so the magic tower stays at 0.
  battle->battleProperty->godAdditionalTowerAttackSpeed.Set(TowerKind::Melee, 0.3f);
  Queue(RecordType::ChangeProperty);
  battle->Update();
  EXPECT_EQ(melee->attackSpeed, 0.3f);
  EXPECT_EQ(magic->attackSpeed, 0.0f);
}

TEST_F(BattleRecordsTest, AFailingRecordEndsTheStepAndTheRecordsAfterItWait) {
  auto tower = AddTower(1);
  auto despawner = battle->actions;
  // Selling goes through the battle's actions, so clearing them makes the second of three records
  // throw while the first has already applied.
  battle->actions = nullptr;
  Queue(RecordType::SleepTower, {1});
  Queue(RecordType::SellTower, {1});
  Queue(RecordType::MoveTower, {1, -101});
  EXPECT_THROW(battle->Update(), std::logic_error);
  EXPECT_FALSE(tower->working);
  EXPECT_FALSE(tower->IsDead());
  EXPECT_EQ(tower->gridPos, GridPos());
  // The failing record has been taken off the queue and only the move behind it remains. After the
  // actions are restored it applies, and the sale is not tried again.
  ASSERT_EQ(battle->battleRecord->records.Count(), 1u);

  battle->actions = despawner;
  battle->Update();
  EXPECT_EQ(tower->gridPos, GridPos(1, -1));
  EXPECT_FALSE(tower->IsDead());
}

TEST_F(BattleRecordsTest, RecordsAfterAFailingOneGoAheadOfThoseQueuedWhileItApplied) {
  auto tower = AddTower(1);
  auto monster = AddMonster("doomed");
  // The failing record's handler queues a move to (1,-1) and throws; the move to (2,-1) was
  // queued behind the failing record, so it applies first and the later one wins.
  monster->OnDead.Add([&](bool) {
    Queue(RecordType::MoveTower, {1, -101});
    throw std::runtime_error("handler failed");
  });
  Queue(RecordType::KillAllMonsters);
  Queue(RecordType::MoveTower, {1, -201});
  EXPECT_THROW(battle->Update(), std::runtime_error);
  // The record that threw is not among them: these are the move left waiting and the one its
  // handler queued, in that order.
  ASSERT_EQ(battle->battleRecord->records.Count(), 2u);

  battle->Update();
  EXPECT_EQ(tower->gridPos, GridPos(1, -1));
  EXPECT_TRUE(battle->battleRecord->records.Empty());
}

TEST_F(BattleTest, UpdateViewInterpolatesEveryMovableWithAClampedFactor) {
  auto bullet = AddBullet();
  bullet->lastPos = {0, 0, 0};
  bullet->pos = {2, 4, -2};
  engine::SceneObject* shown = engine::SceneObject::Create("Monster");
  auto monster = AddMonster("monster");
  monster->view = shown->AddComponent<UnitView>();
  monster->lastPos = {1, 0, 1};
  monster->pos = {3, 0, 1};

  // A quarter of the way from lastPos to pos: the bullet shows (0.5, 1, -0.5), and the monster's x
  // is 1 + 2 * 0.25 = 1.5. Factors outside 0 to 1 end at pos or lastPos, so nothing is drawn
  // beyond its last step.
  battle->UpdateView(0.25f);
  EXPECT_EQ(bullet->shown.back(), (engine::Vector3{0.5f, 1, -0.5f}));
  EXPECT_EQ(shown->GetTransform().LocalPosition(), (engine::Vector3{1.5f, 0, 1}));
  battle->UpdateView(7.0f);
  EXPECT_EQ(bullet->shown.back(), bullet->pos);
  battle->UpdateView(-1.0f);
  EXPECT_EQ(bullet->shown.back(), bullet->lastPos);
}

TEST_F(BattleTest, AUnitOutlivingItsBattleRaisesAClearError) {
  auto tower = AddTower(1);
  EXPECT_EQ(tower->Owner(), battle);
  // The tower does not own its battle, so dropping this pointer destroys the battle while the
  // tower lives on. Both calls must then throw instead of using a dead object.
  battle.reset();
  EXPECT_THROW(tower->SetAttackSpeed(), BattleGoneError);
  EXPECT_THROW(tower->Owner(), BattleGoneError);
}

TEST_F(BattleTest, ForEachTowerSkipsOtherUnitsAndVisitsTowersAddedOnTheWay) {
  AddTower(1);
  // The list holds units of other sorts and even null entries; the walk must pass over both
  // without calling the visitor.
  battle->towers.Add(std::make_shared<Unit>(battle));
  battle->towers.Add(nullptr);
  AddTower(2);
  std::vector<std::int32_t> seen;
  battle->ForEachTower([&](Tower& tower) {
    seen.push_back(tower.towerId);
    // Grows the list during the walk. Tower 3 must still be visited, so the walk cannot rely on a
    // count or iterators taken at its start.
    if (tower.towerId == 2) AddTower(3);
  });
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(BattleTest, ClearedMembersAreRefusedByTheirHelpersWithTheFieldName) {
  battle->battleProperty.reset();
  battle->battleEvent.reset();
  battle->actions.reset();
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message, then rethrows so that EXPECT_THROW can still see
          // the exception and its type.
          battle->Property();
        } catch (const std::logic_error& error) {
          EXPECT_STREQ(error.what(), "Battle.battleProperty is not set");
          throw;
        }
      },
      std::logic_error);
  EXPECT_THROW(battle->Events(), std::logic_error);
  EXPECT_THROW(battle->UnitActions(), std::logic_error);
}

}  // namespace
