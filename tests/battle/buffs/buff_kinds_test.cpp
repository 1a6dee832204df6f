// What the buff kinds do to their carriers: speed, stun and knock-back, attack power, tower
// rates, poison, the mark, and entries that do not apply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/buffs/buff.h"
#include "battle/buffs/buff_action.h"
#include "battle/buffs/buff_kinds.h"
#include "battle/buffs/yin_ji_buff.h"
#include "battle/units/unit_view.h"
#include "buff_fixture.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/scene_object.h"

namespace {

using engine::SceneObject;

class BuffKindsTest : public BuffTest {
 protected:
  // A view with "stand" and "run" clips, shown running, and children buff1..buff<marks>.
  UnitView* GiveView(const std::shared_ptr<Unit>& unit, int marks = 0) {
    SceneObject* go = SceneObject::Create("unit");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->states = {{"stand", 1, true}, {"run", 1, true}};
    animator->defaultState = "run";
    for (int i = 1; i <= marks; ++i) SceneObject::Create("buff" + std::to_string(i), go);
    auto* view = go->AddComponent<UnitView>();
    view->unit = unit;
    unit->view = view;
    return view;
  }
  // Needs GiveView first. GiveView does not assign anim; the view gets it from the animator on its
  // own object.
  static std::string Clip(const std::shared_ptr<Unit>& unit) { return unit->view->anim->CurrentState(); }
};

// Rows 20 and 22 belong to different groups, so both slows stay: 2 x 0.5 x 0.5 = 0.5. When the
// first ends, one of the two equal rates must go and the other remain, giving 2 x 0.5 = 1, and
// then the full 2.
TEST_F(BuffKindsTest, SlowsMultiplyTheSpeedAndEndOneByOne) {
  auto monster = MakeMonster();
  monster->buffMgr->AddBuff(monster, Args(20, 1, {{BuffAttrType::Speed, -0.5f}}));
  monster->buffMgr->AddBuff(monster, Args(22, 2, {{BuffAttrType::Speed, -0.5f}}));
  EXPECT_FLOAT_EQ(monster->spd, 0.5f);
  Step(10);
  ASSERT_EQ(monster->spdBuffs.Count(), 1u) << "one of the two equal rates left";
  EXPECT_FLOAT_EQ(monster->spd, 1);
  Step(10);
  EXPECT_TRUE(monster->spdBuffs.Empty());
  EXPECT_FLOAT_EQ(monster->spd, 2);
}

// Stun and knockback are counters, raised when a buff starts and lowered when it ends, and the
// monster runs again only once both are 0. The two cases swap which one ends first, so neither end
// may start the run clip by itself.
TEST_F(BuffKindsTest, AStunnedAndKnockedBackMonsterRunsOnlyWhenBothEnded) {
  struct Case {
    float stunSeconds;
    float knockSeconds;
  };
  for (const Case c : {Case{1, 2}, Case{2, 1}}) {
    auto monster = MakeMonster();
    GiveView(monster);
    monster->buffMgr->AddBuff(monster, Args(22, c.stunSeconds, {{BuffAttrType::Stun}}));
    monster->buffMgr->AddBuff(monster, Args(23, c.knockSeconds, {{BuffAttrType::Knockback}}));
    EXPECT_EQ(monster->stun, 1);
    EXPECT_EQ(monster->knockback, 1);
    EXPECT_EQ(Clip(monster), "stand");
    Step(10);
    EXPECT_EQ(monster->stun + monster->knockback, 1);
    EXPECT_EQ(Clip(monster), "stand") << "one of them still holds it";
    Step(10);
    EXPECT_EQ(monster->stun, 0);
    EXPECT_EQ(monster->knockback, 0);
    EXPECT_EQ(Clip(monster), "run");
  }
}

TEST_F(BuffKindsTest, AttackPowerStacksAndReturnsExactlyToWhereItWas) {
  auto god = MakeGod();
  const auto args = Args(12, 5, {{BuffAttrType::AttackPower, 0.2f}});
  const auto buff = god->buffMgr->AddBuff(god, args);
  god->buffMgr->AddBuff(god, args);
  god->buffMgr->AddBuff(god, args);
  EXPECT_EQ(buff->overlayCount, 3);
  // Each stack adds 0.2 to the rate: 1000 x (1 + 3 x 0.2) = 1600, and 1400 with one stack less.
  EXPECT_EQ(god->AttackPower(), core::BigInteger(1600));
  buff->DecOverlay();
  EXPECT_EQ(god->AttackPower(), core::BigInteger(1400));
  // The third stack comes back before any step has run, so the 5 s end after 50 steps with three
  // stacks to undo.
  buff->AddOverlay();
  Step(50);
  EXPECT_TRUE(buff->IsDead());
  // An exact comparison on purpose: a rounding rest from adding and taking off 0.2 would fail
  // here, where a near comparison would let it pass.
  EXPECT_EQ(god->AttackPowerRate(), 0.0f);
  EXPECT_EQ(god->AttackPower(), core::BigInteger(1000));
}

TEST_F(BuffKindsTest, TowerRatesLastAsLongAsTheBuff) {
  auto tower = MakeTower();
  // One buff may carry several entries; each becomes its own action, and all of them are undone
  // when the buff ends.
  tower->buffMgr->AddBuff(tower, Args(20, 1, {{BuffAttrType::AttackSpeed, 0.25f}, {BuffAttrType::Range, 1.5f}}));
  EXPECT_FLOAT_EQ(tower->AttackSpeedRate(), 0.25f);
  EXPECT_FLOAT_EQ(tower->RangeRate(), 1.5f);
  Step(10);
  EXPECT_FLOAT_EQ(tower->AttackSpeedRate(), 0);
  EXPECT_FLOAT_EQ(tower->RangeRate(), 0);
}

// Whether an entry works depends on the carrier: speed, stun, knock-back and poison do nothing on
// a tower, and the power, rate and mark entries do nothing on a monster. Type values outside the
// enum, here 8 and -1, are passed over too. The buff itself is still added and ends on time with
// no actions.
TEST_F(BuffKindsTest, EntriesThatDoNotApplyToTheCarrierMakeNoAction) {
  auto tower = MakeTower();
  auto monster = MakeMonster();
  const auto onTower = tower->buffMgr->AddBuff(
      tower, Args(20, 1, {{BuffAttrType::Speed, -0.5f}, {BuffAttrType::Stun}, {BuffAttrType::Poison, 1},
                          {BuffAttrType::Knockback}, {static_cast<BuffAttrType>(8), 1}, {static_cast<BuffAttrType>(-1), 1}}));
  EXPECT_TRUE(onTower->buffActions.Empty());
  const auto onMonster = monster->buffMgr->AddBuff(
      monster, Args(20, 1, {{BuffAttrType::AttackPower, 1}, {BuffAttrType::AttackSpeed, 1}, {BuffAttrType::Range, 1},
                            {BuffAttrType::YinJi, 1}}));
  EXPECT_TRUE(onMonster->buffActions.Empty());
  Step(10);
  EXPECT_TRUE(onTower->IsDead());
  EXPECT_TRUE(onMonster->IsDead());
}

TEST_F(BuffKindsTest, EveryAttributeTypeHasAKindByItsName) {
  // An attribute type finds its kind by name, so the two names have to match. The list is compared
  // in full and in alphabetical order, so a newly registered kind must be added here.
  EXPECT_EQ(BuffActionKinds().Names(), (std::vector<std::string>{"AttackPower", "AttackSpeed", "Knockback", "Poison",
                                                                 "Range", "Speed", "Stun", "YinJi"}));
  EXPECT_EQ(BuffKindName(BuffAttrType::Knockback), "Knockback");
  EXPECT_EQ(BuffKindName(static_cast<BuffAttrType>(8)), "");
}

// The time of every life change of the monster, as (tick, damage).
struct Hit {
  // Counted from 1, starting with the first step Hits runs.
  int tick;
  core::BigInteger damage;
  bool operator==(const Hit&) const = default;
};

// Compares the life after each step with the life before it. Several changes within one step
// therefore show up as a single hit with their sum, and a gain in life would give a negative
// damage.
std::vector<Hit> Hits(const std::shared_ptr<Monster>& monster, int ticks, const std::function<void()>& step) {
  std::vector<Hit> hits;
  core::BigInteger last = monster->life;
  for (int tick = 1; tick <= ticks; ++tick) {
    step();
    if (monster->life != last) hits.push_back({tick, last - monster->life});
    last = monster->life;
  }
  return hits;
}

TEST_F(BuffKindsTest, AnEightSecondPoisonTicksSevenTimesASecondApart) {
  auto god = MakeGod();
  auto monster = MakeMonster();
  const auto buff = monster->buffMgr->AddBuff(god, Args(50, 8, {{BuffAttrType::Poison, 0.5f}}));
  const auto hits = Hits(monster, 100, [this] { Step(); });
  std::vector<Hit> expected;
  // 1000 x 0.5 = 500 at ticks 10, 20 and so on up to 70. Hits runs on to tick 100, so a hit at the
  // end or after it would show as an extra entry.
  for (int s = 1; s <= 7; ++s) expected.push_back({s * 10, core::BigInteger(500)});
  EXPECT_EQ(hits, expected) << "the end at tick 80 comes before that tick's poison";
  EXPECT_TRUE(buff->IsDead());
}

TEST_F(BuffKindsTest, PoisonScalesWithStacksAndACriticalTowerPoisonKeepsBothFactors) {
  auto monster = MakeMonster();
  // The chance of 1 makes the result certain; the factor 1.5 is the CritValue of the test tables.
  auto tower = MakeTower(1);  // always critical
  const auto buff = monster->buffMgr->AddBuff(tower, Args(50, 3, {{BuffAttrType::Poison, 0.5f}}));
  ASSERT_EQ(buff->buffActions.Count(), 1u);
  // The factor 1.5 enters the rate and DamageWithRate applies it once more: 1000 x 0.75 x 1.5.
  Step(10);
  EXPECT_EQ(monster->life, core::BigInteger(1'000'000 - 1125));
  auto other = MakeMonster();
  auto god = MakeGod();
  const auto stacked = other->buffMgr->AddBuff(god, Args(50, 3, {{BuffAttrType::Poison, 0.5f}}));
  // Row 50 is a Replace row, so adding it again would not stack; the count is set directly. The
  // poison reads it when it ticks, giving 1000 x 0.5 x 3 = 1500.
  stacked->overlayCount = 3;
  Step(10);
  EXPECT_EQ(other->life, core::BigInteger(1'000'000 - 1500));
}

TEST_F(BuffKindsTest, APoisonStopsWithItsCarrier) {
  auto god = MakeGod();
  auto monster = MakeMonster();
  monster->buffMgr->AddBuff(god, Args(50, 8, {{BuffAttrType::Poison, 0.5f}}));
  Step(10);
  // One poison tick has already landed and seven seconds are left on the buff, yet the dead
  // monster loses no more life although its Update is still called.
  monster->SetIsDead(true);
  const auto life = monster->life;
  Step(100);
  EXPECT_EQ(monster->life, life);
}

// One node is shown at a time, the one numbered like the stack count: buff1 after the first
// addition, and buff7 alone after six more. Only an addition moves the display; at six stacks
// buff7 is still on.
TEST_F(BuffKindsTest, TheMarkShowsTheStackCountAndClearingHidesEveryMark) {
  auto god = MakeGod();
  UnitView* view = GiveView(god, 7);
  SceneObject* node = view->GetSceneObject();
  const auto args = Args(21, 0, {{BuffAttrType::YinJi}});
  const auto mark = god->buffMgr->AddBuff(god, args);
  auto shown = [node] {
    std::vector<int> on;
    for (int i = 1; i <= 7; ++i) {
      if (node->Find("buff" + std::to_string(i))->ActiveFlag()) on.push_back(i);
    }
    return on;
  };
  EXPECT_EQ(shown(), std::vector<int>{1});
  for (int i = 0; i < 6; ++i) god->buffMgr->AddBuff(god, args);
  EXPECT_EQ(shown(), std::vector<int>{7});
  mark->DecOverlay();
  EXPECT_EQ(shown(), std::vector<int>{7}) << "losing a stack changes nothing on screen";
  // Switches on every node by hand, since normal play shows just one and could not tell whether
  // clearing reaches all seven.
  for (int i = 1; i <= 7; ++i) node->Find("buff" + std::to_string(i))->SetActive(true);
  god->buffMgr->ClearBuffEffect();
  EXPECT_TRUE(shown().empty()) << "all seven, not only the first five";
}

TEST_F(BuffKindsTest, ScriptCallbacksRunAtTheirMoments) {
  auto monster = MakeMonster();
  const auto buff = monster->buffMgr->AddBuff(monster, Args(12, 1));
  std::vector<std::string> seen;
  auto action = std::make_shared<BuffAction>(buff, nullptr);
  action->OnAddOverlay = [&seen] { seen.push_back("add"); };
  action->OnDecOverlay = [&seen] { seen.push_back("dec"); };
  action->OnDestroy = [&seen] { seen.push_back("end"); };
  // The action joins after the buff was created, so it hears only what follows. The second Destroy
  // below must do nothing, or "end" would appear twice.
  buff->buffActions.Add(action);
  buff->AddOverlay();
  buff->DecOverlay();
  buff->Destroy();
  buff->Destroy();
  EXPECT_EQ(seen, (std::vector<std::string>{"add", "dec", "end"}));
}

}  // namespace
