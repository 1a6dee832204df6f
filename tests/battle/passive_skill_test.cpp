// Passive skills: the focus self-buff and the bonus monster's rainbow reward.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/actions.h"
#include "battle/base/battle_layer.h"
#include "battle/base/rainbow.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/passive_skill.h"
#include "battle/skills/passive_skill_actions.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "skill_action_fixture.h"

namespace {

using Units = core::List<std::shared_ptr<Unit>>;

// Rewards arrive through an event handler that appends to a list, so a test can check their value,
// their order and that none has come yet.
class PassiveSkillTest : public SkillActionTest {
 protected:
  // The cfg extension decides whether the text is parsed: only a name ending in ".pbi" fills
  // spellCfg, so any other name reaches PassiveSkill::Create without it and cfgText is ignored.
  static std::shared_ptr<SkillDefine> PassiveRecord(const std::string& cfgText, const std::string& cfg = "test.pbi") {
    auto record = std::make_shared<SkillDefine>();
    record->Id = 200;
    record->Cfg = cfg;
    if (cfg.ends_with(".pbi")) record->spellCfg = ParsePassiveSkillCfg(cfgText, cfg);
    return record;
  }
  // A monster carrying the rainbow passive.
  std::shared_ptr<Monster> RainbowMonster(engine::Vector3 at = {2, 0, 3}) {
    auto monster = MakeMonster(at);
    monster->passiveSkills.Add(PassiveSkill::Create(monster, PassiveRecord(R"({"skillActions": [{"actionType": 5}]})")));
    return monster;
  }
  void SetUp() override {
    SkillActionTest::SetUp();
    // Registered after the base SetUp, because the handler hangs on the battle. It runs
    // synchronously with the event, so an empty list means that no reward has been given so far.
    battle->Events().RainbowEvent.Add([this](bool get) { rewards.push_back(get); });
    rainbow = std::make_shared<Rainbow>();
    battle->battleInfo.rainbow = rainbow;
    // Every expected schedule is counted from this time: lastTime equals it, and nextTime is it
    // plus the drawn cool-down plus one.
    battle->battleInfo.serverTime = 1005;
    battle->battleInfo.rainbowPosition = {10, 0, -2};
  }
  // Seeds the battle so that, after the ball's two draws when killed, the cool-down draw is d.
  void SeedCoolDown(bool killed, std::int32_t d, std::int32_t c0 = 600, std::int32_t c1 = 1200) {
    // Searches for a seed by replaying the draws on a trial generator. The order, argument types
    // and bounds must match those of the battle code, since each draw advances the generator; a
    // kill consumes two draws for the ball before the cool-down, a plain removal none.
    battle->battleRandom->Seed(SeedWhere([=](BattleRandom& r) {
      if (killed) {
        r.Range(-4, 4);
        r.Range(-0.5f, 0.5f);
      }
      return r.Range(c0, c1) == d;
    }));
  }
  // Advances engine time in frames of 0.02. The 0.01 margin is half a frame, so float rounding
  // cannot add an extra one: 0.9 seconds gives 45 frames.
  void RunFrames(float seconds) {
    const float end = engine::App::Time() + seconds;
    while (engine::App::Time() + 0.01f < end) engine::App::Frame(0.02f);
  }

  std::shared_ptr<Rainbow> rainbow;
  std::vector<bool> rewards;
};

TEST_F(PassiveSkillTest, FocusStacksOnTheSameTargetAndResetsOnANewOne) {
  auto attack = ActiveSkill::Create<NormalAttack>(caster, Record(R"({"isNormalAttack": true})"));
  // The normal attack is set on the caster before the passive is created, as the passive works
  // from the caster's attacks.
  caster->normalAttack = attack;
  auto focus = PassiveSkill::Create(caster, PassiveRecord(R"({"skillActions": [{"actionType": 4, "buffArgs": {"id": 10,
      "duration": {"valueType": 1, "floatV": 30}, "buffAttrs": [{"buffAttrType": 3, "value": {"valueType": 1, "floatV": 0.1}}]}},
      {"actionType": 1}]})"));
  EXPECT_EQ(focus->actions.Count(), 1u);  // a type without a passive action makes none
  auto a = MakeMonster({1, 0, 0});
  auto b = MakeMonster({2, 0, 0});
  std::vector<std::int32_t> stacks;
  // The first attack on a target leaves 0 stacks and each repeat adds one: a, a, a gives 0, 1, 2.
  // Switching to b drops the count to 0, and the second attack on b brings it to 1.
  for (const auto& target : {a, a, a, b, b}) {
    attack->targets = Units{target};
    attack->StartSkill();
    caster->buffMgr->Update();  // as the step does between attacks: removed buffs leave
    stacks.push_back(Stacks(*caster, 10));
  }
  EXPECT_EQ(stacks, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));

  // An attack without targets changes nothing.
  attack->targets = Units{};
  attack->StartSkill();
  // Still 1 from the second attack on b: an empty target list counts neither as a repeat nor as a
  // change of target.
  EXPECT_EQ(Stacks(*caster, 10), 1);
}

TEST_F(PassiveSkillTest, PassivesThatCannotBeBuiltAreRefused) {
  auto alone = MakeGod(kGodId, 1000);
  // This god is given no normalAttack here. As std::invalid_argument derives from
  // std::logic_error, this check accepts either, while the one for the wrong extension needs the
  // narrower type.
  EXPECT_THROW(PassiveSkill::Create(alone, PassiveRecord(R"({"skillActions": [{"actionType": 4}]})")), std::logic_error);
  engine::ConsoleCapture console;
  EXPECT_THROW(PassiveSkill::Create(alone, PassiveRecord("", "focus.abi")), std::invalid_argument);
  EXPECT_EQ(console.Count("cfg extension is wrong"), 1u);
}

TEST_F(PassiveSkillTest, KilledRainbowMonsterFliesItsBallAndRewardsWhenTheFlightEndsEvenWhilePaused) {
  AddPool("rainbowball");
  // Must come before the despawn, which makes the draws. The flag is true because the kill
  // launches a ball, whose two draws precede the cool-down.
  SeedCoolDown(true, 700);
  auto monster = RainbowMonster();
  battle->isPause = true;
  // The schedule is written during this call, but the reward waits for the ball to land.
  battle->UnitActions().DespawnMonster(monster, true);
  EXPECT_EQ(rainbow->lastTime, 1005);
  // 1005 + 700 + 1.
  EXPECT_EQ(rainbow->nextTime, 1706);
  EXPECT_TRUE(rewards.empty());

  ASSERT_EQ(root_->ChildCount(), 1u);
  engine::SceneObject* ball = root_->GetChild(0);
  EXPECT_EQ(ball->Name(), "rainbowball");
  EXPECT_EQ(ball->GetTransform().Position(), engine::Vector3(2, 0, 3));
  EXPECT_EQ(ball->GetTransform().LocalScale(), engine::Vector3::One() * 0.7f);
  EXPECT_EQ(ball->Layer(), BattleLayer::battle);
  EXPECT_NEAR(ball->GetTransform().LocalEulerAngles().x, 90, 0.01);

  // The flight takes about one second: nothing after 0.9, one reward by 1.1. Only engine frames
  // run here, no battle steps, which is why the pause does not hold the ball back.
  RunFrames(0.9f);
  EXPECT_TRUE(rewards.empty());
  RunFrames(0.2f);
  EXPECT_EQ(rewards, std::vector<bool>{true});
  // The ball goes back to its pool instead of being destroyed, so the pointer can still be read
  // and shows the landing point, rainbowPosition.
  EXPECT_TRUE(ball->GetComponent<PoolObject>()->isPooled);
  EXPECT_EQ(ball->GetTransform().Position(), engine::Vector3(10, 0, -2));
}

TEST_F(PassiveSkillTest, RainbowMonsterRemovedWithoutAKillRewardsNothingAtOnceAndStillSchedules) {
  SeedCoolDown(false, 650);
  battle->UnitActions().DespawnMonster(RainbowMonster(), false);
  // Without a kill the event still fires, at once and with false, so listeners hear of both
  // outcomes.
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_EQ(rainbow->lastTime, 1005);
  EXPECT_EQ(rainbow->nextTime, 1005 + 651);
  EXPECT_EQ(root_->ChildCount(), 0u);
}

TEST_F(PassiveSkillTest, RainbowScheduleSpansTheCoolDownFromItsMinimumToItsMaximum) {
  battle->config = ActionTables(R"({"CritValue": 1.5, "RainbowTimeDropCD": [600, 602]})");
  // The two draws are the ends of what the range can yield. With the added one they become waits
  // of 601 and 602, so the configured maximum is reached.
  for (const std::int32_t d : {600, 601}) {
    SCOPED_TRACE(d);
    // Each round reseeds and uses a new monster; the second despawn overwrites the schedule left
    // by the first.
    SeedCoolDown(false, d, 600, 602);
    battle->UnitActions().DespawnMonster(RainbowMonster(), false);
    EXPECT_EQ(rainbow->nextTime, 1005 + d + 1);  // 1606 = now + 600 + 1 … 1607 = now + 602
  }
}

TEST_F(PassiveSkillTest, RainbowRewardWithoutARecordOrABallIsStillGiven) {
  battle->battleInfo.rainbow = nullptr;
  // The draw counter is compared afterwards to show that no cool-down was drawn, which a check of
  // the missing record could not tell.
  const auto draws = battle->battleRandom->draws;
  battle->UnitActions().DespawnMonster(RainbowMonster(), false);
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_EQ(battle->battleRandom->draws, draws);  // nothing scheduled

  // No pool for the ball: the reward comes at once, logged.
  engine::ConsoleCapture console;
  // The record is still null here, so this covers a kill that lacks both the record and the ball.
  battle->UnitActions().DespawnMonster(RainbowMonster(), true);
  EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
  EXPECT_EQ(console.Count("rainbow ball skipped, the pools have no rainbowball"), 1u);
}

}  // namespace
