// The skill actions on a god caster of attack power 1000: the generic types and every named
// hero action, with their numbers, timings, buffs and summons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/god_info.h"
#include "battle/map.h"
#include "battle/map/map_data.h"
#include "battle/pool/pool_object.h"
#include "battle/skills/active_skill_action.h"
#include "battle/skills/hero_active_skills.h"
#include "battle/skills/named_skill_actions.h"
#include "battle/units/fen_shen_god.h"
#include "battle/units/lei_yun.h"
#include "battle/units/skill_state.h"
#include "battle/units/state_machine.h"
#include "battle/units/unit_machines.h"
#include "battle/units/unit_states.h"
#include "battle/units/unit_view.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "skill_action_fixture.h"

namespace {

using Units = core::List<std::shared_ptr<Unit>>;
using Strings = std::vector<std::string>;

// The first is an actionType and the second a skillTriggerTime. An action with the second runs
// from DispatchBulletHit; those left at the default 0 run from StartAction.
constexpr int kDamageChain = 3;
constexpr int kOnBulletHit = 1;

// The rate is applied once per jump already made: 1000, then 1000 * 0.5, then 1000 * 0.25. The
// targets come with the bullet hit, so the skill itself has none.
TEST_F(SkillActionTest, ChainDamageHalvesWithEveryBounce) {
  auto monster = MakeMonster({1, 0, 0});
  auto skill = Cast(Record(OneAction(kDamageChain, kOnBulletHit, R"(, "damageChainArgs": {"rate": {"valueType": 1, "floatV": 0.5}})")), {});
  for (int jumps = 0; jumps < 3; ++jumps) skill->DispatchBulletHit(nullptr, Units{monster}, jumps);
  EXPECT_EQ(damages, (Strings{"1000", "500", "250"}));
}

// The three skills use types 1 (full attack power), 2 (power times the rate, 1000 * 1.5) and 0 (a
// buff). Each is aimed at both monsters, so a dead one that was not skipped would add a damage
// entry or carry buff 22.
TEST_F(SkillActionTest, GenericTypesActOnLivingTargetsOnly) {
  auto alive = MakeMonster({1, 0, 0});
  auto dead = MakeMonster({2, 0, 0});
  dead->SetIsDead(true);
  auto damage = Cast(Record(OneAction(1)), {alive, dead});
  damage->StartAction();
  auto rated = Cast(Record(OneAction(2, 0, R"(, "damageWithRateArgs": {"rate": {"valueType": 1, "floatV": 1.5}})")), {alive, dead});
  rated->StartAction();
  auto buffed = Cast(Record(OneAction(0, 0, R"(, "buffArgs": {"id": 22, "duration": {"valueType": 1, "floatV": 2}, "buffAttrs": [{"buffAttrType": 1}]})")),
                     {alive, dead});
  buffed->StartAction();
  EXPECT_EQ(damages, (Strings{"1000", "1500"}));
  EXPECT_EQ(Stacks(*alive, 22), 1);
  EXPECT_EQ(Stacks(*dead, 22), 0);
}

// This finder centres on the skill's target, so with no target there is no centre. The monster at
// 1 is present from the start to show that the empty result does not come from an empty battle.
// Later, with the centre at 5 and a range of 2, the monsters at 1 and 9 are both 4 away and stay
// unhurt.
TEST_F(SkillActionTest, FindReselectionWithoutSkillTargetsLogsAndDoesNothing) {
  MakeMonster({1, 0, 0});
  const std::string finder = R"(, "targetFinder": {"findTargetType": 3, "findArgs": {"findCenter": 1,
      "range": {"valueType": 1, "floatV": 2}, "count": {"valueType": 0, "intV": 0}}})";
  auto skill = Cast(Record(OneAction(1, 0, finder)), {});
  engine::ConsoleCapture console;
  skill->StartAction();
  EXPECT_EQ(console.Count("activeSkil targets.Count == 0"), 1u);
  EXPECT_TRUE(damages.empty());

  // With a skill target the finder re-selects around it: the far monster is left out.
  auto near = MakeMonster({5, 0, 0});
  auto farther = MakeMonster({9, 0, 0});
  skill->targets = Units{near};
  skill->StartAction();
  EXPECT_EQ(damages, (Strings{"1000"}));
  EXPECT_EQ(near->life, 1'000'000'000 - 1000);
  EXPECT_EQ(farther->life, 1'000'000'000);
}

// The power is split over the hits: 1000 * 1 / 5 = 200, dealt three ticks apart from tick 6 to
// tick 18. Only the view jumps to the target; the caster's pos stays at the origin, which is where
// EndSkill puts the view back.
TEST_F(SkillActionTest, FullMoonSlashHitsFiveTimesAroundTheMovingTargetAndTheViewComesBack) {
  engine::SceneObject* body = engine::SceneObject::Create("god");
  caster->view = body->AddComponent<UnitView>();
  caster->pos = {0, 0, 0};
  auto target = MakeMonster({4, 0, 0});
  auto skill = Cast(Record(OneAction(7), {1}), {target});
  skill->StartAction();
  EXPECT_EQ(body->GetTransform().LocalPosition(), engine::Vector3(4, 0, 0));
  // One hit has landed by now, at tick 6. The other four land only if the centre is read again for
  // each of them.
  Step(7);
  target->pos = {8, 0, 0};  // the later ticks follow the target
  Step(20);
  EXPECT_EQ(damageTicks, (std::vector<int>{6, 9, 12, 15, 18}));
  EXPECT_EQ(damages, Strings(5, "200"));
  skill->EndSkill();
  EXPECT_EQ(body->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
}

// The impact deals 1000 * 2 to the target at once, then a burn of 1000 * 0.5 follows every ten
// ticks. The target walks off after the impact, and inFire arrives after it, so inFire takes the
// ten burns, 5000 in all, and no impact.
TEST_F(SkillActionTest, FireballImpactThenTenBurnsAndItsFireGoesBackWithTheLast) {
  AddPool("firecolumn1");
  auto target = MakeMonster({3, 0, 0});
  auto skill = Cast(Record(OneAction(10), {2}, {0.5f}), {target});
  skill->StartAction();
  skill->SetLevel(0);  // the burns keep the cast's numbers
  target->pos = {30, 0, 0};  // the fire stays where it fell
  auto inFire = MakeMonster({3.5f, 0, 0});
  // Stops one tick before the last burn: the impact and nine burns make ten entries, and the fire
  // must still be out.
  Step(99);
  EXPECT_EQ(Effects("firecolumn1").out, 1);
  EXPECT_EQ(damages.size(), 10u);
  Step(1);
  ASSERT_EQ(damages.size(), 11u);
  EXPECT_EQ(Effects("firecolumn1").back, 1);  // in the step of the tenth burn
  EXPECT_EQ(damages.front(), "2000");
  EXPECT_EQ(Strings(damages.begin() + 1, damages.end()), Strings(10, "500"));
  std::vector<int> burns(damageTicks.begin() + 1, damageTicks.end());
  EXPECT_EQ(burns, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(inFire->life, 1'000'000'000 - 5000);
  Step(30);
  EXPECT_EQ(damages.size(), 11u);
}

// The volley throws the whole part of its second argument plus one per stack: 3.9 gives 3, two
// marks add 2, and the five spears come three ticks apart.
TEST_F(SkillActionTest, SpearVolleyThrowsOneMoreSpearPerMarkStackAndLosesSpearsWithNothingInReach) {
  AddPool("spear1");
  auto mark = Cast(Record(OneAction(11), {5}), {});
  mark->StartAction();
  mark->StartAction();
  ASSERT_EQ(Stacks(*caster, YinJiSkillAction::buffId), 2);
  auto target = MakeMonster({2, 0, 0});
  auto volley = Cast(Record(OneAction(12), {1}, {3.9f}), {target});
  volley->StartAction();
  EXPECT_EQ(damageTicks, (std::vector<int>{0}));  // the first spear at once
  Step(30);
  EXPECT_EQ(damageTicks, (std::vector<int>{0, 3, 6, 9, 12}));
  EXPECT_EQ(Effects("spear1").out + Effects("spear1").back, 5);

  // Spears aim at the cast's point: with the monster gone from it, the rest are lost.
  damageTicks.clear();
  // The clock stands at 30, so the first spear of this cast hits at tick 30, before the monster
  // moves. The other four find nobody at the old point and take no object from the pool, which is
  // why the total goes from 5 to 6 and not to 10.
  volley->StartAction();
  target->pos = {9, 0, 0};
  Step(30);
  EXPECT_EQ(damageTicks, (std::vector<int>{30}));
  EXPECT_EQ(Effects("spear1").out + Effects("spear1").back, 6);

  // No target, no spear.
  Cast(Record(OneAction(12), {1}, {3}), {})->StartAction();
  Step(30);
  EXPECT_EQ(damageTicks.size(), 1u);
}

// Damage is 1000 * 1.5. The slow lasts 2 seconds, and 20 ticks for it means ten ticks of the
// battle timer to a second, the scale behind the tick counts in the other tests.
TEST_F(SkillActionTest, FrostArrowHitsAndSlowsTheFirstTarget) {
  AddPool("pillar1");
  auto target = MakeMonster({2, 0, 0});
  auto other = MakeMonster({2.5f, 0, 0});
  Cast(Record(OneAction(8), {1.5f}, {2}), {target, other})->StartAction();
  EXPECT_EQ(damages, (Strings{"1500"}));
  EXPECT_EQ(Effects("pillar1").out, 1);
  EXPECT_EQ(Stacks(*other, 18), 0);
  EXPECT_EQ(TicksUntilBuffEnds(*target, 18), 20);
}

// Skin 51 adds 10 ticks to the knock-back and skin 71 adds 50 to the poison. The skins come from
// the set-up record with the caster's id, so the cases also cover a missing record and one with
// unrelated skins; both must give the plain times.
TEST_F(SkillActionTest, SkinsLengthenTheKnockBackAndTheMeteorPoison) {
  struct Case {
    const char* what;
    bool record;
    std::vector<std::int32_t> skins;
    int knockbackTicks;
    int poisonTicks;
  };
  const Case cases[] = {
      {"no set-up record", false, {}, 10, 80},
      {"a record without skins", true, {}, 10, 80},
      {"other skins", true, {3, 4}, 10, 80},
      {"skins 51 and 71", true, {51, 71}, 20, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle->battleInfo.gods.Clear();
    if (c.record) {
      auto info = std::make_shared<GodInfo>();
      info->id = kGodId;
      info->skins = core::List<std::int32_t>(c.skins);
      battle->battleInfo.gods.Add(info);
    }
    damages.clear();
    auto waveHit = MakeMonster({1, 0, 0});
    auto wave = Cast(Record(OneAction(9, kOnBulletHit), {1}, {0.5f}), {});
    wave->DispatchBulletHit(nullptr, Units{waveHit}, 0);
    EXPECT_EQ(damages, (Strings{"500"}));
    // Measuring a buff moves the battle clock forward, so the wave is finished before the meteor
    // is cast.
    EXPECT_EQ(TicksUntilBuffEnds(*waveHit, 19), c.knockbackTicks);

    auto struck = MakeMonster({40, 0, 0});
    auto meteor = Cast<YunShiActiveSkill>(Record("{}", {10}, {2}, {0.1f}), {struck});
    meteor->StartAction();
    EXPECT_EQ(struck->buffMgr->GetBuff(20), nullptr);
    Step(10);  // the impact
    EXPECT_EQ(damages.back(), "2000");
    EXPECT_EQ(TicksUntilBuffEnds(*struck, 20), c.poisonTicks);
    // The battle is shared by all the cases; dead monsters can no longer be picked as targets in
    // the next one.
    waveHit->SetIsDead(true);
    struck->SetIsDead(true);
  }
}

TEST_F(SkillActionTest, ThunderstormHitsAndStunsEveryMonsterWhereverItIs) {
  AddPool("thunderstorm1");
  // A map of 4 by 3 cells puts the storm's effect at its middle, (4 / 2, 0, -3 / 2). Two of the
  // monsters stand far outside the map, yet each takes 1000 * 0.8.
  battle->map->mapData = std::make_shared<MapData>(core::List<std::int32_t>(std::vector<std::int32_t>(12, 0)), 4, 3);
  std::vector<std::shared_ptr<Monster>> monsters;
  for (float x : {1.0f, 50.0f, -300.0f}) monsters.push_back(MakeMonster({x, 0, x}));
  auto storm = Cast<LeiBaoActiveSkill>(Record("{}", {12}, {0.8f}), {});
  EXPECT_EQ(storm->cd, 12.0f);
  storm->StartAction();
  EXPECT_EQ(damages, Strings(3, "800"));
  ASSERT_EQ(root_->ChildCount(), 1u);
  EXPECT_EQ(root_->GetChild(0)->GetTransform().Position(), engine::Vector3(2, 0, -1.5f));
  // The buffs are held directly because the three stuns must be watched over the same ticks, and
  // so that they can still be asked after they have ended. They last 3 seconds, 30 ticks.
  std::vector<std::shared_ptr<Buff>> stuns;
  for (const auto& monster : monsters) stuns.push_back(monster->buffMgr->GetBuff(22));
  ASSERT_EQ(std::count(stuns.begin(), stuns.end(), nullptr), 0);
  Step(29);
  for (const auto& stun : stuns) EXPECT_FALSE(stun->IsDead());
  Step(1);
  for (const auto& stun : stuns) EXPECT_TRUE(stun->IsDead());
}

// The odd power of 1001 shows that the half is rounded down to 500. The 3 seconds run from the
// cast and not from joining: the avatar joins at tick 10 and dies at tick 30, and its object goes
// back to the pool ten ticks later.
TEST_F(SkillActionTest, AvatarTakesHalfThePowerJoinsASecondLaterAndLeavesOnTime) {
  AddPool("djinni2");
  caster->attackPower = core::BigInteger(1001);
  caster->range = 3.5f;
  caster->attackCd = 0.7f;
  auto target = MakeMonster({2, 0, 3});
  auto skill = Cast(Record(OneAction(13), {3}), {target});
  skill->StartAction();
  ASSERT_EQ(Effects("djinni2").out, 1);
  EXPECT_TRUE(battle->gods.Empty());
  Step(9);
  EXPECT_TRUE(battle->gods.Empty());
  Step(1);
  ASSERT_EQ(battle->gods.Count(), 1u);
  auto avatar = std::dynamic_pointer_cast<FenShenGod>(battle->gods[0]);
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->attackPower, 500);
  EXPECT_EQ(avatar->godDef->Id, FenShenSkillAction::godId);
  EXPECT_EQ(avatar->pos, engine::Vector3(2, 0, 3));
  EXPECT_FLOAT_EQ(avatar->range, 3.5f);
  EXPECT_FLOAT_EQ(avatar->attackCd, 0.7f);
  Step(19);
  EXPECT_FALSE(avatar->IsDead());
  Step(1);
  EXPECT_TRUE(avatar->IsDead());
  EXPECT_EQ(Effects("djinni2").out, 1);  // it shows its death for a second
  Step(10);
  EXPECT_EQ(Effects("djinni2").back, 1);
}

// No pool is registered here. A missing effect costs the avatar its view and logs a line, but it
// must still join the gods with its half power.
TEST_F(SkillActionTest, AvatarWithoutItsPooledObjectStillActs) {
  auto skill = Cast(Record(OneAction(13), {3}), {MakeMonster({1, 0, 0})});
  engine::ConsoleCapture console;
  skill->StartAction();
  EXPECT_EQ(console.Count("skill effect skipped, the pools have no djinni2"), 1u);
  Step(10);
  ASSERT_EQ(battle->gods.Count(), 1u);
  EXPECT_EQ(battle->gods[0]->view.Get(), nullptr);
  EXPECT_EQ(battle->gods[0]->attackPower, 500);
}

// The stun happens for draws up to and including 20. Of the two monsters hit, only the first takes
// damage or can be stunned.
TEST_F(SkillActionTest, CloudBoltStunsAtDrawTwentyButNotAtTwentyOne) {
  struct Case {
    std::int32_t draw;
    bool stunned;
  };
  for (const Case c : {Case{20, true}, Case{21, false}, Case{0, true}, Case{99, false}}) {
    SCOPED_TRACE(c.draw);
    // The seed is chosen so that the next Range(0, 100) returns the wanted draw. This holds as
    // long as the action takes no other draw from the battle's random source before its stun roll.
    battle->battleRandom->Seed(SeedWhere([&c](BattleRandom& r) { return r.Range(0, 100) == c.draw; }));
    damages.clear();
    auto first = MakeMonster({1, 0, 0});
    auto second = MakeMonster({1.5f, 0, 0});
    auto bolt = Cast(Record(OneAction(16, kOnBulletHit), {1}), {});
    bolt->DispatchBulletHit(nullptr, Units{first, second}, 0);
    EXPECT_EQ(damages, (Strings{"1000"}));
    EXPECT_EQ(Stacks(*first, 23), c.stunned ? 1 : 0);
    EXPECT_EQ(Stacks(*second, 23), 0);
    if (c.stunned) {
      EXPECT_EQ(TicksUntilBuffEnds(*first, 23), 10);
    }
    first->SetIsDead(true);
    second->SetIsDead(true);
  }
}

// The caster is remade with the avatar's god id, since that match is what makes it the maker; the
// stranger has the same skills and state machine but another id. The monsters at 2.9 and 3.1 lie
// on either side of the reach of 3, so a single hit of 1000 * 1.2 is expected.
TEST_F(SkillActionTest, TripleShotMakesTheMakersAvatarsCastTheirSecondSkillButNotTheOtherWayRound) {
  caster = MakeGod(FenShenSkillAction::godId, 1000);
  MakeStandMachine(caster);
  auto withSkills = [this](const std::shared_ptr<God>& god) {
    for (int i = 0; i < 2; ++i) god->activeSkills.Add(ActiveSkill::Create(god, Record("{}")));
    MakeStandMachine(god);
    battle->gods.Add(god);
  };
  auto avatar = std::make_shared<FenShenGod>(battle, FenShenSkillAction::godId);
  avatar->Unit::Init();
  avatar->godDef = std::make_shared<GodDefine>();
  avatar->godDef->Id = FenShenSkillAction::godId;
  withSkills(avatar);
  auto stranger = MakeGod(kGodId, 1000);
  withSkills(stranger);
  MakeMonster({2.9f, 0, 0});
  MakeMonster({3.1f, 0, 0});

  Cast(Record(OneAction(14), {1.2f}), {})->StartAction();
  EXPECT_EQ(damages, (Strings{"1200"}));  // only within 3 of the caster
  ASSERT_EQ(avatar->fsm->CurrentState(), static_cast<std::int32_t>(AllState::Skill));
  // The avatar has two skills, and the state must hold the one at index 1.
  EXPECT_EQ(avatar->fsm->GetState<SkillState>(static_cast<std::int32_t>(AllState::Skill))->activeSkill, avatar->activeSkills[1]);
  EXPECT_EQ(stranger->fsm->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));

  // The avatar's own triple shot moves nobody.
  battle->gods.Add(caster);
  ActiveSkill::Create(avatar, Record(OneAction(14), {1}))->StartAction();
  EXPECT_EQ(caster->fsm->CurrentState(), static_cast<std::int32_t>(TowerState::Stand));
}

TEST_F(SkillActionTest, ThundercloudJoinsTheUnitsAtTheTargetAndLeavesAfterItsTime) {
  // The fixture's tables have no Skill rows, and the cloud needs skill 1104, so the config is
  // replaced before the cast. The row's configuration is then filled in by hand, which spares
  // reading cloud.abi.
  battle->config = UnitTables({
      {"Buff", kActionBuffRows},
      {"Effect", R"([{"Id": 1, "Type": 1}])"},
      {"Skill", R"([{"Id": 1104, "Cfg": "cloud.abi", "SkillArgs1": [1]}])"},
      {"Common", R"([{"CritValue": 1.5}])"},
  });
  battle->config->GetSkillById(1104)->spellCfg = ParseActiveSkillCfg("{}", "cloud.abi");
  AddPool("cloud1");
  caster->range = 2.5f;
  auto target = MakeMonster({3, 0, 1});
  Cast(Record(OneAction(15), {4}, {0.5f}), {target})->StartAction();
  // Unlike the avatar, the cloud joins at once, and it goes into units, not gods. It has 1000 *
  // 0.5 attack power and the caster's range, and it lives 4 seconds: at tick 40 it dies and its
  // object returns to the pool in the same step.
  ASSERT_EQ(battle->units.Count(), 1u);
  auto cloud = std::dynamic_pointer_cast<LeiYun>(battle->units[0]);
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->pos, engine::Vector3(3, 0, 1));
  EXPECT_EQ(cloud->AttackPower(), 500);
  EXPECT_FLOAT_EQ(cloud->range, 2.5f);
  EXPECT_EQ(Effects("cloud1").out, 1);
  Step(39);
  EXPECT_FALSE(cloud->IsDead());
  Step(1);
  EXPECT_TRUE(cloud->IsDead());
  EXPECT_EQ(Effects("cloud1").back, 1);
}

}  // namespace
