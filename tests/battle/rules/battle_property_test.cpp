// The battle-wide modifiers over a small set of config tables: runes and won challenges, techs,
// tower-kind levels, blessings, critical damage and the critical roll.
#include "battle/rules/battle_property.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/console.h"
#include "rules_tables.h"
#include "table/config_error.h"
#include "table/records/tower_define.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr TowerKind kKinds[] = {TowerKind::Melee, TowerKind::Range, TowerKind::Magic};

// An absent kind reads as 0 here, just like a stored 0. Tests that care about the difference also
// check the table's Count.
float Of(const BattleProperty::KindTable& table, TowerKind kind) {
  const float* value = table.Find(kind);
  return value != nullptr ? *value : 0.0f;
}

core::List<std::shared_ptr<Rune>> Runes(const std::vector<std::pair<int, int>>& idLevels) {
  core::List<std::shared_ptr<Rune>> runes;
  for (const auto& [id, level] : idLevels) runes.Add(std::make_shared<Rune>(id, level));
  return runes;
}

std::shared_ptr<GodInfo> God(int id, const std::vector<int>& blessLevels) {
  auto god = std::make_shared<GodInfo>();
  god->id = id;
  for (int level : blessLevels) god->blessLevels.Add(level);
  return god;
}

class BattlePropertyTest : public ::testing::Test {
 protected:
  engine::ConsoleCapture console_;
  BattleProperty property_{RulesTables()};
};

// A rune contributes its table value times its level: rune 13 at level 2 gives 0.05 * 2 = 0.1 to
// all three kinds, and rune 3 at level 1 gives 0.5 to the gold rate.
TEST_F(BattlePropertyTest, RunesAddPerKindAndEachRecomputationStartsFromEmpty) {
  property_.GetRunes(Runes({{13, 2}, {3, 1}, {5, 4}}), 101);
  for (TowerKind kind : kKinds) EXPECT_FLOAT_EQ(Of(property_.runeAdditionalTowerAttackPower, kind), 0.1f);
  EXPECT_FLOAT_EQ(property_.runeMonsterDropMoreGoldRate, 0.5f);
  EXPECT_EQ(property_.runeAdditionalTowerCritDamge.Count(), 0u) << "rune 5 has no battle effect";

  // Two entries of the same rune add up, 0.1 * 1 + 0.1 * 2 = 0.3 for Melee. The 0.1 of the
  // previous call must not be in it, and the gold rate falls back to 0 because rune 3 is gone.
  property_.GetRunes(Runes({{10, 1}, {10, 2}}), 101);
  EXPECT_FLOAT_EQ(Of(property_.runeAdditionalTowerAttackPower, TowerKind::Melee), 0.3f);
  EXPECT_EQ(property_.runeAdditionalTowerAttackPower.Count(), 1u);
  EXPECT_EQ(property_.runeMonsterDropMoreGoldRate, 0.0f);

  property_.GetRunes(Runes({{10, 2}}), 101);
  EXPECT_FLOAT_EQ(Of(property_.runeAdditionalTowerAttackPower, TowerKind::Melee), 0.2f);
}

TEST_F(BattlePropertyTest, WonChallengesCountInTableOrderUpToTheCurrentOne) {
  struct Case {
    int challengeId;
    float attack;
    float critDamage;
  };
  // The table holds 101 (attack 0.1), 102 (attack 0.3), 104 (value 0), 103 (crit damage 0.2).
  for (const Case c : {Case{101, 0, 0}, Case{102, 0.1f, 0}, Case{103, 0.4f, 0}, Case{999, 0.4f, 0.2f}}) {
    // An empty rune list still collects the challenge bonuses. An absent list, as in the nullopt
    // call after the loop, skips them as well.
    property_.GetRunes(Runes({}), c.challengeId);
    for (TowerKind kind : kKinds) {
      EXPECT_FLOAT_EQ(Of(property_.runeAdditionalTowerAttackPower, kind), c.attack) << c.challengeId;
      EXPECT_FLOAT_EQ(Of(property_.runeAdditionalTowerCritDamge, kind), c.critDamage) << c.challengeId;
    }
  }
  property_.GetRunes(std::nullopt, 999);
  EXPECT_EQ(property_.runeAdditionalTowerAttackPower.Count(), 0u) << "no runes, no challenge bonus";
  EXPECT_EQ(property_.runeAdditionalTowerCritDamge.Count(), 0u);
}

// A blessing gives Init plus Increase for each level above the first: Attack at level 2 is 0.05 +
// 0.01 = 0.06, CD at level 1 is its Init of 0.1, and Range at level 3 is 0.5 + 2 * 0.5 = 1.5.
// Level 0 gives nothing, not Init minus one step.
TEST_F(BattlePropertyTest, BlessingsAddByLevelToTheirKindsAndTable) {
  // God 1: Attack for Melee at level 2, CD for all kinds at level 1, Range for Magic at level 3.
  // God 2: Crit for Range at level 1; slot 2 not acquired, slot 3 missing from the list.
  property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(1, {2, 1, 3}), God(2, {1, 0})});
  EXPECT_FLOAT_EQ(Of(property_.godAdditionalTowerAttackPower, TowerKind::Melee), 0.06f);
  EXPECT_EQ(property_.godAdditionalTowerAttackPower.Count(), 1u);
  for (TowerKind kind : kKinds) EXPECT_FLOAT_EQ(Of(property_.godAdditionalTowerAttackSpeed, kind), 0.1f);
  EXPECT_FLOAT_EQ(Of(property_.godAdditionalTowerRange, TowerKind::Magic), 1.5f);
  EXPECT_FLOAT_EQ(Of(property_.godAdditionalTowerCritRate, TowerKind::Range), 0.1f);
  EXPECT_EQ(property_.godAdditionalTowerCritDamage.Count(), 0u);

  // Blessing 6 has an attribute without a table: nothing.
  property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(2, {0, 0, 4})});
  for (const auto* table : {&property_.godAdditionalTowerAttackPower, &property_.godAdditionalTowerAttackSpeed,
                            &property_.godAdditionalTowerRange, &property_.godAdditionalTowerCritRate,
                            &property_.godAdditionalTowerCritDamage}) {
    EXPECT_EQ(table->Count(), 0u);
  }
}

// techAdditions has slots for tech types 10, 11 and 12, so type 13 changes nothing although it has
// a table row. Kind levels look up the row with that Id: level 5 gives 0.15 to the first kind, but
// the fourth entry takes AdditionHero, 0.25. Level 0 needs no row and gives 0.
TEST_F(BattlePropertyTest, KindLevelsAndTechsReplaceSingleEntries) {
  property_.Init(std::nullopt, std::nullopt,
                 core::List<std::shared_ptr<Tech>>{std::make_shared<Tech>(10, 2), std::make_shared<Tech>(13, 1)},
                 core::List<std::int32_t>{5, 2, 0, 5}, std::nullopt, 0);
  EXPECT_EQ(property_.techAdditions.Items(), (std::vector<float>{0.04f, 0, 0}));
  EXPECT_EQ(property_.kindAdditions.Items(), (std::vector<float>{0.15f, 0.05f, 0, 0.25f}));

  // The new level replaces the slot: type 10 at level 3 becomes 0.02 * 3 = 0.06, not 0.04 + 0.06.
  property_.GetTech(std::make_shared<Tech>(10, 3));
  property_.GetTech(std::make_shared<Tech>(12, 1));
  property_.GetTech(std::make_shared<Tech>(13, 9));
  EXPECT_EQ(property_.techAdditions.Items(), (std::vector<float>{0.06f, 0, 0.04f}));

  // Kinds count from 1 and list entries from 0, so kind 2 at level 0 clears entry 1 and kind 3 at
  // level 5 writes 0.15 to entry 2.
  property_.RefreshKindAddition(2, 0);
  property_.RefreshKindAddition(3, 5);
  EXPECT_EQ(property_.kindAdditions.Items(), (std::vector<float>{0.15f, 0, 0.15f, 0.25f}));
}

TEST_F(BattlePropertyTest, BadKindsAndMissingRowsAreClearErrorsThatWriteNothingElse) {
  property_.RefreshKindAddition(1, 5);
  // These are the values just outside 1 to 4 and a negative one. Level 5 has a row, so the error
  // can come only from the kind, and the 0.15 written before must survive.
  for (int kind : {0, 5, -1}) {
    EXPECT_THAT([&] { property_.RefreshKindAddition(kind, 5); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("is not 1 to 4")));
  }
  EXPECT_EQ(property_.kindAdditions.Items(), (std::vector<float>{0.15f, 0, 0, 0}));
  EXPECT_THAT([&] { property_.Init(std::nullopt, std::nullopt, std::nullopt, {1, 2, 3}, std::nullopt, 0); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("need 4 entries, not 3")));
  // The enum stops at Magic, and KindOf(3) yields Magic, so the raw enum value 3 is one past the
  // end although 3 is a valid kind number in the tables.
  EXPECT_THAT([&] { property_.GetCritDamage(static_cast<TowerKind>(3)); },
              ThrowsMessage<std::invalid_argument>(HasSubstr("tower kind 3")));

  // A script that shortened a list gets an error instead of a write past its end.
  property_.kindAdditions = core::List<float>{1};
  EXPECT_THAT([&] { property_.RefreshKindAddition(4, 5); },
              ThrowsMessage<std::out_of_range>(HasSubstr("kindAdditions has 1 entries")));

  property_.GetRunes(Runes({{10, 1}}), 101);
  // This keeps a handle to the current table, not a snapshot, so it would show a write made in
  // place. Rune 13 is valid and comes before the missing 99; had it been applied before the
  // failure, Count would be 3. New tables must therefore be complete before they replace the old
  // ones.
  const auto melee = property_.runeAdditionalTowerAttackPower;
  EXPECT_THAT([&] { property_.GetRunes(Runes({{13, 1}, {99, 1}}), 0); },
              ThrowsMessage<ConfigError>(HasSubstr("RuneDefine 99")));
  EXPECT_TRUE(property_.runeAdditionalTowerAttackPower.SameAs(melee));
  EXPECT_FLOAT_EQ(Of(melee, TowerKind::Melee), 0.1f) << "a failed recomputation keeps the tables";
  EXPECT_EQ(melee.Count(), 1u);
  EXPECT_THAT([&] { property_.RefreshKindAddition(2, 77); },
              ThrowsMessage<ConfigError>(HasSubstr("TowerAdditionAllDefine 77")));
  // The same rule holds for blessings: god 1 is valid and would add 0.05 attack for Melee, but god
  // 8 has no row, so the Range chance from the earlier call stays and the attack table stays
  // empty.
  property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(2, {1})});
  EXPECT_THAT([&] { property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(1, {1}), God(8, {1})}); },
              ThrowsMessage<ConfigError>(HasSubstr("GodDefine 8")));
  EXPECT_FLOAT_EQ(Of(property_.godAdditionalTowerCritRate, TowerKind::Range), 0.1f);
  EXPECT_EQ(property_.godAdditionalTowerAttackPower.Count(), 0u);
}

// The sum for Melee is 1.5 from the Common row, 0.1 * 2 from rune 14 and 0.3 from blessing 5,
// which is 2.0. Range gets no rune bonus and ends at 1.8.
TEST_F(BattlePropertyTest, CriticalDamageAddsTheCommonValueAndBothBonuses) {
  EXPECT_FLOAT_EQ(property_.GetCritDamage(TowerKind::Melee), 1.5f);
  property_.GetRunes(Runes({{14, 2}}), 101);                                  // Melee +0.2
  property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(2, {0, 1})});  // all kinds +0.3
  EXPECT_FLOAT_EQ(property_.GetCritDamage(TowerKind::Melee), 2.0f);
  EXPECT_FLOAT_EQ(property_.GetCritDamage(TowerKind::Range), 1.8f);
}

// The second argument of TryCrit stands in for the random draw. The draw succeeds when it is at
// most the chance, and nextafter gives the smallest float above it, so the pair pins the boundary
// exactly. Kind 7 belongs to no tower kind and must still work with the tower's own chance.
TEST_F(BattlePropertyTest, CriticalRollSucceedsUpToTheChanceInclusive) {
  TowerDefine tower;
  tower.Crit = 0.25f;
  for (int kind : {1, 3, 7}) {
    tower.Kind = kind;
    EXPECT_TRUE(property_.TryCrit(tower, 0.25f)) << kind;
    EXPECT_FALSE(property_.TryCrit(tower, std::nextafter(0.25f, 1.0f))) << kind;
  }
  property_.GetGods(core::List<std::shared_ptr<GodInfo>>{God(2, {1})});  // Range chance +0.1
  tower.Kind = 2;
  // Computed in float like the sum under test; a literal 0.35f might round differently and put the
  // draw on the wrong side of the boundary.
  const float chance = 0.1f + 0.25f;
  EXPECT_TRUE(property_.TryCrit(tower, chance));
  EXPECT_FALSE(property_.TryCrit(tower, std::nextafter(chance, 1.0f)));
  tower.Kind = 1;
  EXPECT_FALSE(property_.TryCrit(tower, chance)) << "the blessing is for Range only";

  // Without a given draw the result is random, so the test uses chances that decide it for
  // whatever is drawn.
  tower.Crit = 1;
  EXPECT_TRUE(property_.TryCrit(tower)) << "a certain hit with the shared generator";
  tower.Crit = -1;
  EXPECT_FALSE(property_.TryCrit(tower));
}

TEST_F(BattlePropertyTest, DoubleAttackComesFromBuffThree) {
  property_.Init(std::nullopt, core::List<std::int32_t>{1, 3}, std::nullopt, {0, 0, 0, 0}, std::nullopt, 0);
  EXPECT_TRUE(property_.buffDoubleAttack);
  property_.Init(std::nullopt, core::List<std::int32_t>{1, 2}, std::nullopt, {0, 0, 0, 0}, std::nullopt, 0);
  EXPECT_FALSE(property_.buffDoubleAttack);
  // Set by hand because the previous Init already left it false; otherwise the last check could
  // not tell clearing from leaving the flag alone.
  property_.buffDoubleAttack = true;
  property_.Init(std::nullopt, std::nullopt, std::nullopt, {0, 0, 0, 0}, std::nullopt, 0);
  EXPECT_FALSE(property_.buffDoubleAttack);
}

}  // namespace
