// The battle's states: standing and casting, sword patrol and chase, monsters walking their
// path with knock-backs, stuns and the loss at the end cell.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/base/god_info.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/rules/battle_property.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/monster_run_state.h"
#include "battle/units/patrol_state.h"
#include "battle/units/skill_state.h"
#include "battle/units/state_machine.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "battle/units/unit_machines.h"
#include "fake_skills.h"
#include "platform/engine/app.h"
#include "table/records/buff_define.h"
#include "unit_tables.h"

namespace {

using FakeMap = std::map<std::int32_t, std::shared_ptr<FakeSkill>>;

// Drives towers, a god, monsters and a sword through their state machines step by step, with fake
// skills that count the calls made to them. A test sets up a fake through Skill, creates the unit
// and then its machine, calls Update and looks at the state, the position or the fake's counters.
// The tables tie units to skill ids, and the same ids key the map of fakes that the test and the
// registered skills share. One step is 0.1 seconds, which the expected step counts and distances
// rest on. WalkTest adds a bent path and monsters that walk it.
class UnitStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::Reset();
    fakes = std::make_shared<FakeMap>();
    RegisterFakeSkills(fakes);
    battle = Battle::Create(BattleInfo{});
    battle->config = UnitTables({
        {"Tower", R"([{"Type": 11, "Kind": 1, "ComposeLevel": 1, "AttackFix": 1, "Skill": [100, 101]}])"},
        {"TowerUpgrade", "[" + UpgradeRow(1, {"1000"}) + "]"},
        {"Skill", R"([{"Id": 100, "Cfg": "shot.abi"}, {"Id": 101, "Cfg": "burst.abi"}, {"Id": 300, "Cfg": "slash.abi"},
                      {"Id": 500, "Cfg": "god_attack.abi"}, {"Id": 501, "Cfg": "god_skill.abi"}])"},
        {"God", R"([{"Id": 3, "Skills": [500, 501], "CDLevel": [2]}])"},
    });
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
  }
  void TearDown() override {
    // Registers an empty set of links in place of the fakes, so that the next test does not start
    // with links to this test's map.
    RegisterSkillLinks({});
    engine::App::Reset();
  }

  // Makes the fake on first request, so a test can set its cast before the unit exists. After the
  // map is cleared, call this again instead of keeping an old reference, because the id then gets
  // a new fake.
  FakeSkill& Skill(std::int32_t id) {
    auto& fake = (*fakes)[id];
    if (!fake) fake = std::make_shared<FakeSkill>();
    return *fake;
  }

  std::shared_ptr<FakeMap> fakes;
  std::shared_ptr<Battle> battle;
};

TEST_F(UnitStatesTest, TowerCastsTheValidSkillAndReturnsToStanding) {
  // The cast's values are, in order, its name, length in seconds, moment of the action, combo
  // flag, normal-attack flag and range.
  Skill(100).cast = {"attack", 0.3f, 0.1f, false, true, 3};
  Skill(101).cast = {"skill", 1, 0.5f, false, false, 3};
  auto tower = Tower::Create(battle, 1, 11);
  auto machine = MakeStandMachine(tower);
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
  tower->Update();  // nothing valid: stays standing
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
  // One standing step asks each of the two skills once; neither creating the machine nor entering
  // the stand state asks anything.
  EXPECT_EQ(Skill(100).validAsks + Skill(101).validAsks, 2);

  Skill(100).valid = true;
  tower->Update();
  ASSERT_EQ(machine->CurrentState(), static_cast<std::int32_t>(TowerState::Skill));
  // The step that leaves the stand state also starts the cast, but none of the cast's time has
  // passed yet.
  EXPECT_EQ(Skill(100).starts, 1);
  // 0.1 cast seconds per step: the action on the first step, the end on the third.
  for (int i = 0; i < 3; ++i) tower->Update();
  EXPECT_EQ(Skill(100).calls, (std::vector<std::string>{"start", "action", "end"}));
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
  // One idle step, one step that changed state and three cast steps make 5. Skill 101 is never
  // cast and still gets them all.
  EXPECT_EQ(Skill(100).updates, 5);  // every step ticks every cooldown
  EXPECT_EQ(Skill(101).updates, 5);
}

TEST_F(UnitStatesTest, CastPhases) {
  struct Case {
    const char* name;
    SkillCast cast;
    float attackSpeedRate;
    float attackSpeed;
    // Steps after entering until the end, and the actions by then.
    int stepsToEnd;
    int actions;
  };
  // A step covers 0.1 cast seconds, so 0.4 s take 4 steps; at double speed it covers 0.2 and they
  // take 2. The combo plays 2 × 0.4 s at double speed, again 4 steps. A cast of length 0 still
  // performs its action before it ends.
  const Case cases[] = {
      {"instant cast completes in the first step", {"attack", 0, 0, false, false, 1}, 0, 0, 1, 1},
      {"plain cast of 0.4 s", {"attack", 0.4f, 0.2f, false, false, 1}, 0, 0, 4, 1},
      {"double speed from the tower's rates", {"attack", 0.4f, 0.2f, false, false, 1}, 0.5f, 0.5f, 2, 1},
      // A combo plays twice at double speed: the same time as one cast, two actions.
      {"combo", {"attack", 0.4f, 0.2f, true, false, 1}, 0, 0, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes start every counter at zero. They have to be set up again before the tower is
    // created, since it gets its skills at that point.
    fakes->clear();
    Skill(100).cast = c.cast;
    Skill(101).cast = c.cast;
    auto tower = Tower::Create(battle, 1, 11);
    tower->attackSpeedRate = c.attackSpeedRate;
    tower->attackSpeed = c.attackSpeed;
    auto machine = MakeStandMachine(tower);
    // Enters the cast directly with the skill as argument, so validity is not asked. Neither fake
    // is marked valid, which keeps the tower standing once the cast has ended.
    machine->ChangeState(TowerState::Skill, StateArgs{tower->activeSkills[0]});
    int steps = 0;
    // The limit of 20 turns a cast that never ends into a failed comparison instead of an endless
    // loop.
    while (Skill(100).ends == 0 && steps < 20) {
      machine->Update();
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsToEnd);
    EXPECT_EQ(Skill(100).actions, c.actions);
    EXPECT_EQ(Skill(100).ends, 1);
    EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
  }
}

TEST_F(UnitStatesTest, GodNormalAttackSpeedFollowsItsCooldown) {
  Skill(500).cast = {"attack", 1, 1, false, true, 1};
  auto god = God::Create(battle, 3);
  ASSERT_EQ(god->normalAttack, god->activeSkills[0]);
  // Of the two active skills only 501 is listed here; the normal attack is held apart from the
  // others.
  ASSERT_EQ(god->skills.Count(), 1u);
  MakeStandMachine(god);
  // The speed is checked straight after entering the state, so attackCd has to be set before the
  // change. A cooldown of 2 gives 2 / 2 = 1 and a cooldown of 1 gives 2, so halving the cooldown
  // doubles the cast speed.
  for (float cd : {2.0f, 1.0f}) {
    god->attackCd = cd;
    god->fsm->ForceChangeState(TowerState::Skill, StateArgs{god->normalAttack});
    EXPECT_FLOAT_EQ(god->fsm->GetState<SkillState>(1)->skillSpd, 2 / cd);
  }
  // Its stand state tries the other skills first, then the normal attack.
  god->fsm->ForceChangeState(TowerState::Stand, {});
  Skill(500).valid = true;
  god->Update();
  // Skill 501 was asked once and refused, and only then did the normal attack get its turn.
  EXPECT_EQ(Skill(501).validAsks, 1);
  EXPECT_EQ(god->fsm->GetState<SkillState>(1)->activeSkill, god->normalAttack);
}

TEST_F(UnitStatesTest, GodSettingsReachTheSharedConfiguration) {
  Skill(500).cast.isNormalAttack = true;
  // The entry is put in before the god is created, so that SetAttackCd has a variable to write its
  // value into.
  Skill(500).variables["cd"] = Variable{};
  auto god = God::Create(battle, 3);
  god->SetAttackCd(1.25f);
  EXPECT_FLOAT_EQ(Skill(500).variables["cd"].floatV, 1.25f);
  // Levels are dealt out in order to the skills other than the normal attack: 501 gets 4, the two
  // surplus nines go nowhere, and 500 keeps level 1.
  god->SetSkillLevels(core::List<std::int32_t>{4, 9, 9});  // one skill after the normal attack
  EXPECT_EQ(Skill(501).level, 4);
  EXPECT_EQ(Skill(500).level, 1);
  god->SetRange(3);  // stored without a view
  EXPECT_FLOAT_EQ(god->range, 3);
}

TEST_F(UnitStatesTest, SkinsChangeTheSharedSkillNumbers) {
  battle->config = UnitTables({
      {"Skill", R"([{"Id": 500, "Cfg": "a.abi"}, {"Id": 602, "Cfg": "b.abi"}, {"Id": 1103, "Cfg": "c.abi"},
                    {"Id": 1003, "Cfg": "d.abi"}, {"Id": 903, "Cfg": "e.abi"}])"},
      {"God", R"([{"Id": 3, "Skills": [500, 602, 1103, 1003, 903]}])"},
      {"Buff", R"([{"Id": 21, "MaxOverlayCount": 1}])"},
  });
  Skill(500).cast.isNormalAttack = true;
  // Skills 500 and 903 get no variables here, so creating the god also has to work with skills
  // that were given none.
  for (std::int32_t id : {602, 1103, 1003}) {
    Skill(id).variables["attackCount"] = Variable{};
    Skill(id).variables["randomRate"] = Variable{};
  }
  auto owner = std::make_shared<GodInfo>();
  owner->id = 3;
  owner->skins = core::List<std::int32_t>{31, 81, 111};
  // The owner is found by the god's id, 3. The list holds a shared pointer, so later changes to
  // owner's skins reach the battle without adding it again.
  battle->battleInfo.gods.Add(owner);
  // The returned god is dropped: creating it is what applies the skins, and the changes stay in
  // the shared skills and the buff table.
  God::Create(battle, 3);
  EXPECT_EQ(Skill(602).variables["attackCount"].intV, 10);
  EXPECT_EQ(Skill(1103).variables["randomRate"].intV, 10);
  EXPECT_EQ(Skill(1003).variables["randomRate"].intV, 15);
  EXPECT_EQ(battle->Tables().GetBuffById(21)->MaxOverlayCount, 7);

  owner->skins = core::List<std::int32_t>{41};
  God::Create(battle, 3);
  EXPECT_EQ(Skill(602).variables["attackCount"].intV, 15);
  EXPECT_EQ(Skill(1103).variables["randomRate"].intV, 15);
  // The numbers are set outright, not added up: the overlay count drops from 7 to 5, while the
  // random rate above goes from 10 to 15.
  EXPECT_EQ(battle->Tables().GetBuffById(21)->MaxOverlayCount, 5);

  owner->skins.Clear();  // no skins: the last values stay
  God::Create(battle, 3);
  EXPECT_EQ(Skill(1103).variables["randomRate"].intV, 15);
}

TEST_F(UnitStatesTest, AMissingSkillRowRefusesTheUnit) {
  battle->config = UnitTables({{"God", R"([{"Id": 3, "Skills": [500, 777]}])"}, {"Skill", R"([{"Id": 500, "Cfg": "a.abi"}])"}});
  // Skill 500 has a row and 777 has none, so a single bad id refuses the whole god instead of
  // giving it a shorter skill list.
  EXPECT_THROW(God::Create(battle, 3), std::invalid_argument);
  EXPECT_THROW(God::Create(battle, 4), std::invalid_argument);  // no god row either
}

TEST_F(UnitStatesTest, RandomDrawWithoutSkillsStaysStanding) {
  auto god = God::Create(battle, 3);
  // With both lists empty and no normal attack, the stand step has nothing to choose from and must
  // neither index an empty list nor leave the state.
  god->activeSkills.Clear();
  god->skills.Clear();
  god->normalAttack = nullptr;
  MakeStandMachine(god);
  god->Update();
  EXPECT_EQ(god->fsm->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
}

class WalkTest : public UnitStatesTest {
 protected:
  // A bent path (0,0) → (2,0) → (2,-2), ending on (2,-2).
  std::shared_ptr<MapPath> BentPath() {
    auto path = std::make_shared<MapPath>();
    path->SetPath(core::List<GridPos>{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, -2}});
    // The map's end is moved to the path's last cell, because a monster reaching that cell is what
    // loses the battle.
    battle->map->mapData->end = {2, -2};
    return path;
  }
  // Speed is in units per second, so 5 moves 0.5 per step. Position and speed are in place before
  // the machine enters its first state. The monster is not added to the battle, so a test either
  // updates it by hand or adds it itself.
  std::shared_ptr<Monster> Walker(std::shared_ptr<MapPath> path, engine::Vector3 at, float spd) {
    auto monster = std::make_shared<Monster>(battle, std::move(path));
    monster->pos = at;
    monster->spd = spd;
    MakeMonsterMachine(monster);
    return monster;
  }
};

TEST_F(WalkTest, WalksCornerToCornerAndOvershootsByOneStep) {
  auto monster = Walker(BentPath(), {0, 0, 0}, 5);  // 0.5 per step
  for (int i = 0; i < 4; ++i) monster->Update();
  // The fourth step reaches the corner (2,0) and carries on one step in the old direction.
  EXPECT_FLOAT_EQ(monster->pos.x, 2.5f);
  EXPECT_FLOAT_EQ(monster->pos.z, 0);
  // Four steps of 0.5 count as 2 although the monster stands at 2.5: the extra step past the
  // corner is not added to the distance.
  EXPECT_FLOAT_EQ(monster->moveDist, 2);
  monster->Update();  // now heading for (2,-2)
  EXPECT_LT(monster->pos.z, 0);
  EXPECT_FLOAT_EQ(monster->moveDist, 2.5f);
}

TEST_F(WalkTest, KnockBackTurnsAroundAndStunStandsStill) {
  auto monster = Walker(BentPath(), {0, 0, 0}, 5);
  monster->Update();
  monster->Update();
  EXPECT_FLOAT_EQ(monster->pos.x, 1);
  monster->knockback = 1;
  monster->stun = 1;  // a knock-back overrides a stun
  monster->Update();
  // 3 units per second for one step of 0.1 s takes 1 back to 0.7.
  EXPECT_NEAR(monster->pos.x, 0.7f, 1e-6f);  // pushed back at 3 units per second
  monster->knockback = 0;
  monster->Update();  // stunned: stands
  EXPECT_NEAR(monster->pos.x, 0.7f, 1e-6f);
  monster->stun = 0;
  monster->Update();  // heads for the next corner again
  EXPECT_NEAR(monster->pos.x, 1.2f, 1e-6f);
}

TEST_F(WalkTest, TheLossIsReportedOnceWhenTwoArriveTogether) {
  auto path = BentPath();
  std::vector<bool> gameOver;
  battle->Events().GameOverEvent.Add([&gameOver](bool win) { gameOver.push_back(win); });
  battle->battleState = BattleState::Run;
  battle->spawnMgr->leftMonsterCount = 1;  // no win test interference
  // Both start 0.5 before the end cell and move 0.5 per step, so they arrive within the same
  // battle step.
  std::vector<std::shared_ptr<Monster>> walkers = {Walker(path, {2, 0, -1.5f}, 5), Walker(path, {2, 0, -1.5f}, 5)};
  for (auto& m : walkers) {
    // Here the battle's own Update moves the walkers, so they have to be in its lists.
    battle->monsters.Add(m);
    battle->moveUnits.Add(m);
  }
  battle->Update();
  EXPECT_EQ(gameOver, (std::vector<bool>{false}));
  EXPECT_EQ(battle->battleState, BattleState::Stop);
  battle->Update();  // the queued kill-all empties the battle
  EXPECT_TRUE(walkers[0]->IsDead());
  EXPECT_TRUE(walkers[1]->IsDead());
  EXPECT_EQ(gameOver.size(), 1u);
}

TEST_F(WalkTest, PathsWithoutCornersNeverReadAnEmptyList) {
  auto single = std::make_shared<MapPath>();
  // The cell is written straight to the field and not through SetPath, so the path has a cell but
  // no corners to walk between.
  single->path = core::List<GridPos>{{3, 0}};
  auto toCell = Walker(single, {2, 0, 0}, 5);
  toCell->Update();
  EXPECT_FLOAT_EQ(toCell->pos.x, 2.5f);  // heads for the path's only cell
  auto resting = std::make_shared<MapPath>();
  resting->path = core::List<GridPos>{{4, 0}};
  auto onCell = Walker(resting, {4, 0, 0}, 5);
  onCell->Update();  // already there: a zero direction, never NaN
  // Normalising a zero vector by plain division would give NaN, which equals nothing, so this
  // comparison would fail on it.
  EXPECT_EQ(onCell->pos, (engine::Vector3{4, 0, 0}));
  auto empty = Walker(std::make_shared<MapPath>(), {1, 0, 1}, 5);
  empty->Update();
  EXPECT_FLOAT_EQ(empty->pos.x, 1);
  EXPECT_FLOAT_EQ(empty->moveDist, 0);
  // The tower is passed as a plain Unit, so the mismatch can only show at run time, when the
  // monster state refuses it.
  EXPECT_THROW(StateMachine::Create<MonsterState>(StateArgs{std::shared_ptr<Unit>(Tower::Create(battle, 1, 11))}),
               std::invalid_argument);
}

TEST_F(UnitStatesTest, SwordPatrolsChasesAndSlashes) {
  // The cast lasts one step and reaches 1.5. The sword goes by the fake's stateValid, not by the
  // valid flag that the tower test sets.
  Skill(300).cast = {"attack", 0.1f, 0, false, true, 1.5f};
  auto tower = Tower::Create(battle, 1, 11);
  auto sword = Sword::Create(battle, tower, 1);
  auto machine = MakeSwordMachine(sword);
  auto prey = std::make_shared<Monster>(battle, nullptr);
  prey->pos = {3, 0, 0};
  battle->monsters.Add(prey);

  sword->Update();  // picks the leading monster
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Patrol));
  sword->Update();  // out of range: chase
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Chase));
  sword->Update();  // flies 0.4 towards it
  EXPECT_FLOAT_EQ(sword->pos.x, 0.4f);
  for (int i = 0; i < 3; ++i) sword->Update();
  // After three flights the sword is at 1.2, still 1.8 away; the fourth leaves 3 - 1.6 = 1.4,
  // which is within 1.5. The next step notices this and changes state.
  EXPECT_NEAR(sword->pos.x, 1.6f, 1e-5f);
  sword->Update();  // within range 1.5: back to patrol
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Patrol));
  Skill(300).stateValid = false;
  sword->Update();  // in range but cooling down
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Patrol));
  Skill(300).stateValid = true;
  sword->Update();
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Skill));
  ASSERT_EQ(Skill(300).targets.Count(), 1u);
  EXPECT_EQ(Skill(300).targets[0], prey);
  sword->Update();  // the cast ends: "SkillComplete" leads back to patrol
  EXPECT_EQ(Skill(300).ends, 1);
  EXPECT_EQ(machine->CurrentState(), static_cast<std::int32_t>(SwordState::Patrol));
  prey->SetIsDead(true);
  // With the list emptied there is no other monster to pick, so a null target shows that the dead
  // one was let go.
  battle->monsters.Clear();
  sword->Update();  // a dead target is forgotten
  EXPECT_EQ(machine->GetState<PatrolState>(0)->target, nullptr);
}

}  // namespace
