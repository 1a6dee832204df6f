/*
 * Checks how BattleInfo looks up and changes the tower levels, gods and saved paths it carries.
 * Lookups search a list by type or id and fall back to a default when nothing matches, while
 * upgrades write through to the found entry. The lists are shared handles, so a change made
 * through one copy of the info shows in the other.
 */
#include "battle/base/battle_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The TowerLevel arguments are upgrade type, level and forge, so type 2 starts at level 5 with
// forge 3.
BattleInfo InfoWithLevels() {
  BattleInfo info;
  info.towerLevels.Add(std::make_shared<TowerLevel>(2, 5, 3));
  info.towerLevels.Add(std::make_shared<TowerLevel>(7, 9, 1));
  // A later entry of the same type is never consulted.
  info.towerLevels.Add(std::make_shared<TowerLevel>(2, 40, 40));
  return info;
}

TEST(BattleInfoTest, TowerLevelAndForgeLookups) {
  BattleInfo info = InfoWithLevels();
  EXPECT_EQ(info.GetTowerLevel(2), 5);
  EXPECT_EQ(info.GetTowerForge(2), 3);
  EXPECT_EQ(info.GetTowerLevel(7), 9);
  EXPECT_EQ(info.GetTowerLevel(99), 1);
  EXPECT_EQ(info.GetTowerForge(99), 0);
}

TEST(BattleInfoTest, LevelAndForgeUpUpdateOrAppend) {
  BattleInfo info = InfoWithLevels();
  info.TowerLevelUp(2, 6);
  info.TowerForgeUp(7, 4);
  EXPECT_EQ(info.GetTowerLevel(2), 6);
  EXPECT_EQ(info.GetTowerForge(7), 4);
  EXPECT_EQ(info.towerLevels.Count(), 3u);

  // Raising a type that has no entry appends one, and the value not given takes its lookup
  // default: forge 0 here, level 1 for the forge upgrade below.
  info.TowerLevelUp(11, 8);
  ASSERT_EQ(info.towerLevels.Count(), 4u);
  EXPECT_EQ(info.towerLevels[3]->upgradeType, 11);
  EXPECT_EQ(info.towerLevels[3]->level, 8);
  EXPECT_EQ(info.towerLevels[3]->forge, 0);

  info.TowerForgeUp(12, 2);
  ASSERT_EQ(info.towerLevels.Count(), 5u);
  EXPECT_EQ(info.towerLevels[4]->level, 1);
  EXPECT_EQ(info.towerLevels[4]->forge, 2);
}

TEST(BattleInfoTest, GodLookups) {
  BattleInfo info;
  auto god = std::make_shared<GodInfo>();
  god->id = 4;
  god->level = 2;
  info.gods.Add(god);
  EXPECT_EQ(info.GetGodById(4), god);
  EXPECT_EQ(info.GetGodById(5), nullptr);
  info.GodLevelUp(4, 3);
  // Unlike tower upgrades, a level-up for an unknown god adds nothing, so the count stays 1.
  info.GodLevelUp(5, 9);
  EXPECT_EQ(god->level, 3);
  EXPECT_EQ(info.GetGodLevel(4), 3);
  EXPECT_EQ(info.GetGodLevel(5), 0);
  EXPECT_EQ(info.gods.Count(), 1u);
}

TEST(BattleInfoTest, CopiesShareTheirListsAndRainbow) {
  BattleInfo original = InfoWithLevels();
  original.rainbow = std::make_shared<Rainbow>();
  BattleInfo copy = original;
  copy.TowerLevelUp(30, 2);
  copy.rainbow->unlocked = true;
  // The wave is a plain value, so this assignment stays in the copy.
  copy.wave = 4;
  EXPECT_EQ(original.GetTowerLevel(30), 2);
  EXPECT_TRUE(original.rainbow->unlocked);
  EXPECT_EQ(original.wave, 0);
}

TEST(BattleInfoTest, SavedPathsBecomeCellListsByStartCell) {
  BattleInfo info;
  EXPECT_FALSE(info.GetPath().has_value());

  // Each number is a packed cell address: -101 decodes to cell (1, -1) and -300 to (3, 0). The
  // first cell of each list becomes its key.
  info.paths = core::List<core::List<std::int32_t>>{{0, -1, -101}, {-300, -301}};
  auto paths = info.GetPath();
  ASSERT_TRUE(paths.has_value());
  ASSERT_EQ(paths->Count(), 2u);
  EXPECT_EQ(paths->Keys(), (std::vector<GridPos>{{0, 0}, {3, 0}}));
  EXPECT_EQ(paths->At({0, 0}).Items(), (std::vector<GridPos>{{0, 0}, {0, -1}, {1, -1}}));
  EXPECT_EQ(paths->At({3, 0}).Items(), (std::vector<GridPos>{{3, 0}, {3, -1}}));

  // An empty path has no start cell to serve as key, so the whole conversion throws.
  info.paths->Add(core::List<std::int32_t>{});
  EXPECT_THROW(info.GetPath(), std::invalid_argument);
}

}  // namespace
