// Attack power of towers from level, forge and the battle's modifiers, in the fixed-point
// arithmetic of single-precision rates.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "battle/battle.h"
#include "battle/rules/battle_property.h"
#include "battle/units/fixed_point.h"
#include "battle/units/tower.h"
#include "platform/engine/app.h"
#include "unit_tables.h"

namespace {

// Checks the attack power, kind and speed a tower works out from small in-memory tables, the
// player's levels and the battle's modifiers. Rows supplies those tables with AttackFix spliced in
// as raw JSON, and ComposeLevel 2 makes the second upgrade column, 1000, the base attack. Build
// stores the levels, creates the battle, gives it its config and modifiers and then makes the
// tower, since the later steps use the earlier ones. A test then sets rates or modifiers and reads
// the result, or expects creation to throw.
TableRows Rows(const std::string& attackFix) {
  return {
      {"Tower", R"([{"Type": 11, "Kind": 1, "ComposeLevel": 2, "UpgradeType": 5, "AttackFix": )" + attackFix +
                    R"(, "Range": 2}])"},
      {"TowerUpgrade", "[" + UpgradeRow(0, {"7", "1000"}) + "," + UpgradeRow(1, {"7", "1000"}) + "," +
                           UpgradeRow(7, {"7", "1000"}) + "]"},
      {"TowerAdditionLevel", R"([{"Id": 1, "Level": 1, "Addition": 0.1}, {"Id": 2, "Level": 5, "Addition": 0.5},
                                 {"Id": 3, "Level": 10, "Addition": 1}])"},
      {"TowerCardUpgrade", R"([{"Id": 1, "CardKind": 2, "Level": 3, "Addition": 0.9},
                               {"Id": 2, "CardKind": 1, "Level": 3, "Addition": 0.25}])"},
      {"Common", R"([{"CritValue": 1.5, "AttackADAddition": 2}])"},
  };
}

class TowerAttackTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::App::Reset(); }
  void TearDown() override { engine::App::Reset(); }

  // The levels are filed under 5, matching the UpgradeType of the tower row, and a forge of 0
  // makes no forge entry. The battle stays in the fixture so that tests can change its modifiers
  // afterwards.
  std::shared_ptr<Tower> Build(const std::string& attackFix, std::int32_t level, std::int32_t forge) {
    BattleInfo info;
    info.TowerLevelUp(5, level);
    if (forge != 0) info.TowerForgeUp(5, forge);
    battle = Battle::Create(info);
    battle->config = UnitTables(Rows(attackFix));
    battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
    return Tower::Create(battle, 1, 11);
  }

  std::shared_ptr<Battle> battle;
};

TEST(FixedPointTest, RatesScaleInSinglePrecision) {
  // (0.7 + 1) * 1000 is 1700 in float; the same rate widened to double truncates to 1699.
  EXPECT_EQ(fixed_point::Bonus(0.7f), 1700);
  // 0.7f is stored slightly below 0.7, so the double product is just under 1700 and truncates; in
  // float the sum is first rounded to just above 1.7.
  EXPECT_EQ(static_cast<long long>((static_cast<double>(0.7f) + 1) * 1000), 1699);
  EXPECT_EQ(fixed_point::Scaled(0.0015f), 1);
  EXPECT_EQ(fixed_point::Scaled(-1.5f), -1500);
  EXPECT_EQ(fixed_point::Scaled(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(TowerAttackTest, LevelForgeAndRateCombine) {
  struct Case {
    const char* name;
    const char* attackFix;
    std::int32_t level;
    std::int32_t forge;
    float rate;
    long long expected;
  };
  // Base 1000 with the +10 % row gives 1100. Level 7 takes only the highest row it has reached,
  // 1000 × 1.5 = 1500; summing both rows would give 1600. Rate 0.7 gives 1870, where a factor of
  // 1699 would give 1868. Forge 3 matches two rows by level, and CardKind 1 picks the +25 % one,
  // so 1375.
  const Case cases[] = {
      // Level 1 passes only the first level row (+10 %).
      {"plain", "1", 1, 0, 0, 1100},
      {"rate 0.2", "1", 1, 0, 0.2f, 1100 * 1200 / 1000},
      {"rate 0.7 in float", "1", 1, 0, 0.7f, 1100 * 1700 / 1000},
      {"AttackFix 2 halves", "2", 1, 0, 0, 550},
      {"AttackFix 0.5 doubles", "0.5", 1, 0, 0, 2200},
      {"level 7 uses the level-5 row", "1", 7, 0, 0, 1500},
      {"level 0 uses no row", "1", 0, 0, 0, 1000},
      {"forge row of the tower's kind", "1", 1, 3, 0, 1100 * 1250 / 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tower = Build(c.attackFix, c.level, c.forge);
    tower->SetAttackPowerRate(c.rate);
    EXPECT_EQ(tower->AttackPower(), c.expected);
  }
}

// Level 0 and forge 0 leave only the modifiers at work. The rune value 1 is an addition, so it
// doubles: 1000 becomes 2000, then 2200, 2420 and 3630. The Range entry of 5 would multiply by 6
// if kinds were mixed up.
TEST_F(TowerAttackTest, ModifiersMultiplyBeforeAnyDivision) {
  auto tower = Build("1", 0, 0);
  BattleProperty& property = battle->Property();
  property.kindAdditions[0] = 0.1f;  // melee towers
  property.kindAdditions[3] = 0.1f;  // every tower
  property.techAdditions[0] = 0.5f;
  property.runeAdditionalTowerAttackPower.Set(TowerKind::Melee, 1);
  property.godAdditionalTowerAttackPower.Set(TowerKind::Range, 5);  // another kind: no effect
  tower->SetAttackPower();
  // 1000 × 2 × 1.1 × 1.1 × 1.5 exactly, truncated only at the end.
  EXPECT_EQ(tower->AttackPower(), 3630);
}

TEST_F(TowerAttackTest, UnusableTableNumbersRefuseTheTower) {
  EXPECT_THROW(Build("0", 1, 0), std::invalid_argument);       // scales to 0: a division by zero
  EXPECT_THROW(Build("0.0004", 1, 0), std::invalid_argument);  // scales to 0 as well
  EXPECT_THROW(Build("1", 3, 0), std::invalid_argument);       // no TowerUpgrade row for level 3
  battle = Battle::Create(BattleInfo{});
  battle->config = UnitTables(Rows("1"));
  battle->battleProperty = std::make_shared<BattleProperty>(battle->config);
  EXPECT_THROW(Tower::Create(battle, 1, 99), std::invalid_argument);  // no such tower type
}

// UpgradeRow writes 22 MLevel columns, so a ComposeLevel of 30 points past the last one.
TEST_F(TowerAttackTest, ComposeLevelOutsideTheRowIsRefused) {
  battle = Battle::Create(BattleInfo{});
  battle->config = UnitTables({{"Tower", R"([{"Type": 11, "Kind": 1, "ComposeLevel": 30, "AttackFix": 1}])"},
                               {"TowerUpgrade", "[" + UpgradeRow(1, {"7"}) + "]"}});
  EXPECT_THROW(Tower::Create(battle, 1, 11), std::invalid_argument);
}

TEST_F(TowerAttackTest, KindAndSpeedFromTheRecord) {
  auto tower = Build("1", 1, 0);
  EXPECT_EQ(tower->towerKind, TowerKind::Melee);
  battle->Property().godAdditionalTowerAttackSpeed.Set(TowerKind::Melee, 0.25f);
  tower->SetAttackSpeed();
  EXPECT_FLOAT_EQ(tower->attackSpeed, 0.25f);
}

}  // namespace
