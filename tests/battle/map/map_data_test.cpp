/*
 * Checks how MapData turns a flat list of brush numbers into cells, start positions and an end,
 * and what it leaves when the list does not fit the given size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/map/map_data.h"

namespace {

MapData Grid(std::int32_t w, std::int32_t h, std::vector<std::int32_t> cells) {
  return MapData(core::List<std::int32_t>(std::move(cells)), w, h);
}

TEST(MapDataTest, CellsRowByRowWithStartsInCellOrderAndTheLastEnd) {
  // Index i lands on (i % 3, -(i / 3)): the 8 at index 3 becomes (0, -1), and the 9 at index 5
  // replaces the one at index 2 as the end.
  const MapData map = Grid(3, 2, {0, 8, 9, 8, 1, 9});
  EXPECT_EQ(map.w, 3);
  EXPECT_EQ(map.h, 2);
  EXPECT_EQ(std::vector<GridPos>(map.starts.begin(), map.starts.end()), (std::vector<GridPos>{{1, 0}, {0, -1}}));
  EXPECT_EQ(map.end, (GridPos{2, -1}));
  ASSERT_EQ(map.mapGrids.Count(), 6u);
  const MapGrid& obstacle = map.mapGrids.At({1, -1});
  EXPECT_EQ(obstacle.vector2Int, (GridPos{1, -1}));
  EXPECT_EQ(obstacle.brush, Brush::Obstacle);
  EXPECT_EQ(map.mapGrids.At({0, 0}).brush, Brush::Empty);
}

TEST(MapDataTest, OtherBrushValuesAreKept) {
  EXPECT_EQ(static_cast<int>(Grid(1, 1, {42}).mapGrids.At({0, 0}).brush), 42);
}

TEST(MapDataTest, WrongSizeLeavesAnEmptyGrid) {
  struct Case {
    std::int32_t w, h;
    std::size_t count;
  };
  // -2 times -3 is 6, and 65536 times 65536 wraps to 0 in 32 bits, so comparing the count with the
  // bare product would accept both.
  for (const Case c : {Case{4, 3, 11}, Case{4, 3, 13}, Case{-2, -3, 6}, Case{-1, 0, 0}, Case{65536, 65536, 0},
                       Case{1025, 1024, 1025 * 1024}}) {  // more cells than any grid may have
    const MapData map = Grid(c.w, c.h, std::vector<std::int32_t>(c.count, 8));
    EXPECT_EQ(map.w, 0) << c.w << "x" << c.h;
    EXPECT_EQ(map.h, 0);
    EXPECT_TRUE(map.starts.Empty());
    EXPECT_TRUE(map.mapGrids.Empty());
  }
}

}  // namespace
