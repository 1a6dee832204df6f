/*
 * Checks the conversion helpers of BattleFunc against fixed inputs and results. A position on the
 * x/z plane becomes a grid cell, a cell packs into one integer address and unpacks again, and two
 * cells give a direction. The tests share no state, so they can run in any order.
 */
#include "battle/base/battle_func.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(BattleFuncTest, GridPosRoundsHalfUpInSinglePrecision) {
  struct Case {
    float x, z;
    GridPos cell;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each axis is expected to be floor(v + 0.5), so ties go up rather than away from zero: -0.5
  // gives 0 and -4.5 gives -4. NaN maps to 0, and values beyond the int32 range stop at its
  // limits.
  const Case cases[] = {
      {0.5f, -0.5f, {1, 0}},       {-0.5f, -0.51f, {0, -1}},  {2.49f, -4.5f, {2, -4}},
      {3.0f, -5.0f, {3, -5}},      {-1.5f, 7.499f, {-1, 7}},
      // Just below one half rounds up once the float sum reaches 1.
      {0.49999997f, 0.0f, {1, 0}},
      {nan, 1e20f, {0, std::numeric_limits<std::int32_t>::max()}},
      {-1e20f, 0.0f, {std::numeric_limits<std::int32_t>::min(), 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BattleFunc::GetGridPos(c.x, c.z), c.cell) << c.x << ", " << c.z;
    EXPECT_EQ(BattleFunc::GetGridPos(engine::Vector2{c.x, c.z}), c.cell);
  }
}

TEST(BattleFuncTest, AddressesMapCellsBothWays) {
  struct Case {
    GridPos cell;
    std::int32_t address;
  };
  // An address is y - 100 * x, so cell (3, -5) gives -5 - 300 = -305. Decoding is unambiguous only
  // while y stays within -99 to 0.
  const Case cases[] = {{{3, -5}, -305}, {{0, 0}, 0}, {{0, -99}, -99}, {{12, 0}, -1200}, {{19, -42}, -1942}};
  for (const auto& c : cases) {
    EXPECT_EQ(BattleFunc::GridPos2Address(c.cell), c.address) << c.cell.ToString();
    EXPECT_EQ(BattleFunc::Address2GridPos(c.address), c.cell) << c.address;
  }
  // Every cell of a 30 x 100 map survives the round trip.
  for (std::int32_t x = 0; x < 30; ++x) {
    for (std::int32_t y = 0; y > -100; --y) {
      ASSERT_EQ(BattleFunc::Address2GridPos(BattleFunc::GridPos2Address({x, y})), GridPos(x, y));
    }
  }
  // Far outside any map the address wraps instead of overflowing.
  EXPECT_EQ(BattleFunc::GridPos2Address({std::numeric_limits<std::int32_t>::max(), 0}), 100);
}

TEST(BattleFuncTest, DirectionsBetweenCells) {
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {2, 2}), Dir::Invalid);
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {3, 2}), Dir::Right);
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {1, 2}), Dir::Left);
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {2, 3}), Dir::Up);
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {2, 1}), Dir::Down);
  // Diagonals are classed by x alone.
  EXPECT_EQ(BattleFunc::GetDir({2, 2}, {3, 1}), Dir::Right);
}

TEST(BattleFuncTest, ClampAndPlaneConversions) {
  EXPECT_EQ(BattleFunc::Clamp(5, 0, 3), 3);
  EXPECT_EQ(BattleFunc::Clamp(-1.5f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(BattleFunc::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
  // Going to two dimensions drops the height y and keeps z as the second component; going back
  // fills the height with 0.
  EXPECT_EQ(BattleFunc::ToVector2({1, 2, 3}), (engine::Vector2{1, 3}));
  EXPECT_EQ(BattleFunc::ToVector3({1, 3}), (engine::Vector3{1, 0, 3}));
}

}  // namespace
