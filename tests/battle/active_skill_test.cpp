/*
 * Tests when an ActiveSkill is valid, which units it picks and what a cast runs and fires. The
 * tests place units in the battle of the SkillTest fixture, create a skill from a JSON record and
 * ask IsValid, which also refreshes the skill's targets. Time passes by calling Update by hand. A
 * cast is driven through StartSkill, StartAction and EndSkill, or through just the stage that a
 * test is about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/rules/battle_property.h"
#include "battle/skills/active_skill_action.h"
#include "battle/skills/skill_action_kinds.h"
#include "battle/units/god.h"
#include "battle/units/tower.h"
#include "platform/engine/random_source.h"
#include "skill_fixture.h"
#include "table/records/monster_define.h"
#include "table/records/tower_define.h"
#include "units/unit_tables.h"

namespace {

using Units = std::vector<std::shared_ptr<Unit>>;

class ActiveSkillTest : public SkillTest {
 protected:
  // The trailing underscore is needed: a member function called Tower would hide the class of that
  // name inside the fixture, and make_shared<Tower> would no longer compile.
  std::shared_ptr<Tower> Tower_(engine::Vector3 at = {}, std::int32_t targetFlag = 3) {
    auto tower = std::make_shared<Tower>(battle, 1);
    tower->pos = at;
    tower->towerDef = std::make_shared<TowerDefine>();
    tower->towerDef->TargetFlag = targetFlag;
    return tower;
  }
  std::shared_ptr<Monster> Flagged(engine::Vector3 at, std::int32_t flag) {
    auto monster = Monster_(at);
    monster->monsterDef = std::make_shared<MonsterDefine>();
    monster->monsterDef->Flag = flag;
    return monster;
  }
  // Steps until the skill is valid; the number of steps, or -1 within limit.
  static int StepsUntilValid(ActiveSkill& skill, int limit = 100) {
    for (int step = 1; step <= limit; ++step) {
      // Update comes before the check, so counting starts at 1: a skill that is ready at once
      // gives 1, not 0.
      skill.Update();
      if (skill.IsValid()) return step;
    }
    return -1;
  }
};

TEST_F(ActiveSkillTest, NormalAttackIsReadyAtOnceAndOtherSkillsWaitTheirCooldown) {
  Monster_({1, 0, 0});
  auto tower = Tower_();
  auto attack = ActiveSkill::Create<NormalAttack>(
      tower, Record(R"({"isNormalAttack": true, "cd": {"valueType": 1, "floatV": 1}, )" + Finder(3, 1) + "}"));
  auto special = ActiveSkill::Create(tower, Record(R"({"cd": {"valueType": 1, "floatV": 1}, )" + Finder(3, 1) + "}"));
  EXPECT_EQ(attack->cd, 0.0f);
  EXPECT_EQ(StepsUntilValid(*attack), 1);
  EXPECT_EQ(special->cd, 1.0f);
  // Ten steps for a cooldown of 1 s, so a step is worth 0.1 s at the tower's normal speed. The
  // normal attack has the same configured cooldown but starts with cd at 0.
  EXPECT_EQ(StepsUntilValid(*special), 10);

  // A cast restarts the cooldown; attack speed shortens it for towers.
  special->StartSkill();
  // The rate is added to 1, so 1 + 1.5 gives the factor 2.5, and 1 s at 0.25 s a step takes the 4
  // steps expected below.
  tower->attackSpeedRate = 1.5f;  // 2.5 times as fast: 0.25 s a step
  EXPECT_EQ(StepsUntilValid(*special), 4);
}

TEST_F(ActiveSkillTest, RandomSkillRollsOncePerCooldown) {
  Monster_({1, 0, 0});
  auto tower = Tower_();
  tower->attackSpeedRate = 1.5f;  // 0.25 s of cooldown a step
  auto never = ActiveSkill::Create(tower, Record(R"({"skillTriggleType": 2, "cd": {"valueType": 1, "floatV": 0.5},
      "randomRate": {"valueType": 0, "intV": 0}, )" + Finder(3, 1) + "}"));
  // Two steps of 0.25 s use up the cooldown of 0.5 s, so the IsValid call that follows is the
  // first one that may roll.
  for (int i = 0; i < 2; ++i) never->Update();
  EXPECT_FALSE(never->IsValid());      // rolled and failed: a full cooldown again
  EXPECT_EQ(never->cd, 0.5f);
  EXPECT_FALSE(never->IsStateValid());  // no roll while cooling down

  auto always = ActiveSkill::Create(tower, Record(R"({"skillTriggleType": 2, "cd": {"valueType": 1, "floatV": 0.5},
      "randomRate": {"valueType": 0, "intV": 100}, )" + Finder(3, 1) + "}"));
  // IsValid is also asked after the first step, with 0.25 s left, and says no; after the second
  // the cooldown is over and a rate of 100 passes.
  EXPECT_EQ(StepsUntilValid(*always), 2);
}

TEST_F(ActiveSkillTest, AttackCountSkillFollowsTheNormalAttacks) {
  Monster_({1, 0, 0});
  auto tower = Tower_();
  auto attack = ActiveSkill::Create<NormalAttack>(tower, Record(R"({"isNormalAttack": true, )" + Finder(3, 1) + "}"));
  // Set before the counting skill is created, since that skill depends on the tower's normal
  // attack; the tower without one at the end of this test makes Create throw std::logic_error.
  tower->normalAttack = attack;
  auto counted = ActiveSkill::Create(
      tower, Record(R"({"skillTriggleType": 1, "attackCount": {"valueType": 0, "intV": 3}, )" + Finder(3, 1) + "}"));
  for (int i = 0; i < 2; ++i) attack->StartSkill();
  EXPECT_FALSE(counted->IsValid());
  attack->StartSkill();
  EXPECT_TRUE(counted->IsValid());
  // Casting puts the count back to 0, so the three attacks made so far cannot pay for a second
  // cast.
  counted->StartSkill();
  EXPECT_EQ(counted->normalAttackCount, 0);
  EXPECT_FALSE(counted->IsValid());

  auto alone = Tower_();
  EXPECT_THROW(ActiveSkill::Create(alone, Record(R"({"skillTriggleType": 1})")), std::logic_error);
}

TEST_F(ActiveSkillTest, TowerRangeAddsTheGodBonusAndTheRangeRateStrictly) {
  auto tower = Tower_();
  battle->battleProperty->godAdditionalTowerRange.Add(tower->towerKind, 0.5f);
  tower->rangeRate = 1;
  auto inside = Monster_({4.4f, 0, 0});
  Monster_({0, 0, 4.5f});
  auto skill = ActiveSkill::Create(tower, Record("{" + Finder(3, 0) + "}"));
  // The finder asks for 3, so the monster at 4.4 is reached only thanks to the additions. The one
  // at exactly 4.5 is left out: a unit on the edge counts as out of range.
  EXPECT_EQ(skill->FindTarget(*skill->activeSkillCfg->targetFinder, battle->monsters).Items(), Units{inside});
}

TEST_F(ActiveSkillTest, TowersSkipMonstersOutsideTheirTargetFlags) {
  auto landOnly = Tower_({}, 2);
  // Nearer than the walker and made before it, and the finder below has no limit on the count, so
  // its absence from the targets can come only from its flag.
  Flagged({1, 0, 0}, 1);
  auto walker = Flagged({2, 0, 0}, 2);
  auto skill = ActiveSkill::Create(landOnly, Record("{" + Finder(3, 0) + "}"));
  EXPECT_TRUE(skill->IsValid());
  EXPECT_EQ(skill->targets.Items(), Units{walker});
}

TEST_F(ActiveSkillTest, FindersTakeMonstersInWalkingOrder) {
  // battle.monsters is kept farthest-walked first; the finder keeps that order.
  auto first = Monster_({2, 0, 0});
  auto second = Monster_({1, 0, 0});
  auto third = Monster_({0.5f, 0, 0});
  Monster_({9, 0, 0});  // out of range
  auto tower = Tower_();
  struct Case {
    int count;
    Units expected;
  };
  // A count of 0 or -1 means no limit. The third monster stands nearest to the tower, yet a count
  // of 1 takes the first: the order of the list decides, not the distance.
  const Case cases[] = {{1, {first}}, {2, {first, second}}, {0, {first, second, third}}, {-1, {first, second, third}}};
  for (const Case& c : cases) {
    auto skill = ActiveSkill::Create(tower, Record("{" + Finder(3, c.count) + "}"));
    EXPECT_TRUE(skill->IsValid()) << c.count;
    EXPECT_EQ(skill->targets.Items(), c.expected) << c.count;
  }
}

TEST_F(ActiveSkillTest, TargetsStayWhileEnoughOfThemAreUsable) {
  auto tower = Tower_();
  auto a = Monster_({1, 0, 0});
  auto skill = ActiveSkill::Create(tower, Record("{" + Finder(3, 1) + "}"));
  ASSERT_TRUE(skill->IsValid());
  // A monster that walks past does not take the shot away from the one being shot at.
  auto b = Monster_({0.5f, 0, 0});
  // The list is reordered by hand to put b in front. A fresh search for one target would now
  // return b, so finding a still there shows that the old target was kept.
  battle->monsters.Items() = {b, a};
  EXPECT_TRUE(skill->IsValid());
  EXPECT_EQ(skill->targets.Items(), Units{a});

  // Two wanted, one of two left alive: a fresh search takes the two most advanced.
  auto pair = ActiveSkill::Create(tower, Record("{" + Finder(3, 2) + "}"));
  ASSERT_TRUE(pair->IsValid());
  EXPECT_EQ(pair->targets.Items(), (Units{b, a}));
  // Leaves one usable target where two are wanted, which is what sets off the new search; it
  // passes over b and fills up with c, standing behind a in the list.
  b->SetIsDead(true);
  auto c = Monster_({2, 0, 0});
  EXPECT_TRUE(pair->IsValid());
  EXPECT_EQ(pair->targets.Items(), (Units{a, c}));
}

TEST_F(ActiveSkillTest, FindersCopeWithNoMonstersAndOtherCentres) {
  auto tower = Tower_();
  auto skill = ActiveSkill::Create(tower, Record("{" + Finder(3, 1, 1) + "}"));
  EXPECT_FALSE(skill->IsValid());
  // Searching an empty list gives an empty result instead of throwing.
  EXPECT_TRUE(skill->FindTarget(*skill->activeSkillCfg->targetFinder, {}).Items().empty());

  // A record without a target finder aims the skill at its own caster, so it is valid even with no
  // monster on the field.
  auto self = ActiveSkill::Create(tower, Record("{}"));
  EXPECT_TRUE(self->IsValid());
  EXPECT_EQ(self->targets.Items(), Units{tower});

  // Gods search with their own range, whatever the configuration says.
  auto god = std::make_shared<God>(battle, 1);
  god->range = 2;
  auto close = Monster_({1.5f, 0, 0});
  auto godSkill = ActiveSkill::Create(god, Record("{" + Finder(10, 0) + "}"));
  EXPECT_TRUE(godSkill->IsValid());
  EXPECT_EQ(godSkill->targets.Items(), Units{close});
}

TEST_F(ActiveSkillTest, LevelZeroDisablesAndSkillArgsFollowTheLevel) {
  Monster_({1, 0, 0});
  auto tower = Tower_();
  // The two lists are the skill's arguments 1 and 2, each with one value per level. Arguments and
  // levels both count from 1: argument 1 is 1.5 at level 1 and 2.5 at level 2.
  auto skill = ActiveSkill::Create(tower, Record("{" + Finder(3, 1) + "}", {1.5f, 2.5f}, {7}));
  skill->SetLevel(0);
  // Clears the cooldown, so that level 0 alone accounts for the refusal below.
  skill->cd = 0;
  EXPECT_FALSE(skill->IsValid());
  EXPECT_THROW(skill->SkillArgs(1), std::out_of_range);
  skill->SetLevel(2);
  EXPECT_TRUE(skill->IsValid());
  EXPECT_EQ(skill->SkillArgs(1), 2.5f);
  // Argument 2 has a value for level 1 only, so at level 2 it is out of range, while at level 1 it
  // gives 7.
  EXPECT_THROW(skill->SkillArgs(2), std::out_of_range);
  skill->SetLevel(1);
  EXPECT_EQ(skill->SkillArgs(2), 7.0f);
}

// Records the events its skill raises, by name.
class RecordingAction : public ActiveSkillAction {
 public:
  RecordingAction(const std::shared_ptr<ActiveSkill>& skill, std::shared_ptr<SkillActionCfg> cfg,
                  std::shared_ptr<std::vector<std::string>> log)
      : ActiveSkillAction(skill, std::move(cfg)), log_(std::move(log)) {}
  void DoAction() override { log_->push_back("act"); }
  void OnBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> list, std::int32_t jumps) override {
    // The list is copied, not moved, because its length is still needed for the log entry; the
    // bullet is not used again and can be moved.
    ActiveSkillAction::OnBulletHit(std::move(bullet), list, jumps);
    log_->push_back("hit " + std::to_string(list.Count()) + " " + std::to_string(jumps));
  }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
};

TEST_F(ActiveSkillTest, CastingRunsTheActionsByNameAndFiresAtEveryTarget) {
  auto events = std::make_shared<std::vector<std::string>>();
  SkillActionKinds& kinds = BattleSkillActionKinds();
  if (!kinds.Has("ActiveSkillAction")) {
    // The factory holds the log by shared_ptr, so the log lives as long as the factory stays
    // registered, even after this test has returned.
    kinds.Add("ActiveSkillAction", [events](std::shared_ptr<ActiveSkill> skill, std::shared_ptr<SkillActionCfg> cfg) {
      return std::make_shared<RecordingAction>(skill, std::move(cfg), events);
    });
  }
  auto a = Monster_({1, 0, 0});
  auto b = Monster_({2, 0, 0});
  auto tower = Tower_();
  auto skill = ActiveSkill::Create(tower, Record(R"({"skillActions": [
      {"skillTriggerTime": 0, "actionType": 2}, {"skillTriggerTime": 1, "actionType": 1},
      {"skillTriggerTime": 3, "actionType": 1}, {"skillTriggerTime": 2, "actionType": 7}], )" + Finder(3, 0) + "}"));
  // The named kind is not registered: it is left out, the others are made in order.
  EXPECT_EQ(skill->actions.Count(), 3u);
  ASSERT_TRUE(skill->IsValid());
  skill->StartSkill();
  skill->StartAction();
  // One "act" for three stages: an action does not run at every stage of the cast.
  skill->EndSkill();
  // bulletId 0 fires nothing, the actions still run.
  EXPECT_EQ(*events, (std::vector<std::string>{"act"}));
  EXPECT_TRUE(battle->bulletMgr->bullets.Items().empty());

  skill->DispatchBulletHit(nullptr, core::List<std::shared_ptr<Unit>>{a, b}, 2);
  // The first 2 is the number of units in the list, a and b; the second is the jump count handed
  // to DispatchBulletHit.
  EXPECT_EQ(events->back(), "hit 2 2");
  EXPECT_EQ(skill->actions[1]->bulletJumpCount, 2);
}

TEST_F(ActiveSkillTest, TheActionMomentFiresOneProjectileOfTheTablesAtEachTarget) {
  battle->config = UnitTables({{"Bullet", R"([{"Id": 3, "BulletType": 1}, {"Id": 4, "BulletType": 3}])"}});
  auto a = Monster_({1, 0, 0});
  auto b = Monster_({2, 0, 0});
  auto tower = Tower_();
  auto skill = ActiveSkill::Create(tower, Record(R"({"bulletId": 3, )" + Finder(3, 0) + "}"));
  std::vector<Units> hits;
  skill->OnBulletHit.Add([&hits](std::shared_ptr<Bullet>, core::List<std::shared_ptr<Unit>> list, std::int32_t) {
    hits.push_back(list.Items());
  });
  // An ASSERT, because IsValid is also what finds the targets, and StartAction has nothing to fire
  // at without them.
  ASSERT_TRUE(skill->IsValid());
  skill->StartAction();
  // No Update has run in between: the hits are reported during StartAction itself, each bullet
  // with a list holding just its own target.
  EXPECT_EQ(hits, (std::vector<Units>{{a}, {b}}));
  EXPECT_EQ(battle->bulletMgr->bullets.Count(), 2u);

  // A record type without a projectile kind: nothing is fired, the cast goes on.
  auto parabola = ActiveSkill::Create(tower, Record(R"({"bulletId": 4, )" + Finder(3, 0) + "}"));
  ASSERT_TRUE(parabola->IsValid());
  engine::ConsoleCapture console;
  parabola->StartAction();
  // One message for each of the two targets, while the bullet count stays at the 2 that the first
  // skill fired.
  EXPECT_EQ(console.Count("bullet is null "), 2u);
  EXPECT_EQ(battle->bulletMgr->bullets.Count(), 2u);
}

}  // namespace
