#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "battle/base/battle_func.h"
#include "battle/map/map_data.h"
#include "battle/map/path_find.h"
#include "literal_path_find.h"

namespace {

constexpr int S = 8;  // Start
constexpr int E = 9;  // End
constexpr int X = 1;  // Obstacle

MapData Grid(std::int32_t w, std::int32_t h, std::vector<std::int32_t> cells) {
  return MapData(core::List<std::int32_t>(std::move(cells)), w, h);
}

std::vector<GridPos> Cells(const core::List<GridPos>& path) { return {path.begin(), path.end()}; }

// The search's own cost of a path: 10 per straight step (and the first), 15 after a turn.
int Cost(const std::vector<GridPos>& path) {
  int cost = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const bool turn = i > 1 && BattleFunc::GetDir(path[i - 2], path[i - 1]) != BattleFunc::GetDir(path[i - 1], path[i]);
    cost += turn ? 15 : 10;
  }
  return cost;
}

struct MapCase {
  std::string name;
  std::int32_t w, h;
  std::vector<std::int32_t> cells;
  std::vector<GridPos> towers;
  std::vector<GridPos> expected;  // empty: no path
};

class PathFindCases : public ::testing::TestWithParam<MapCase> {};

TEST_P(PathFindCases, FindsThePathTheRulesGive) {
  const MapCase& c = GetParam();
  const MapData map = Grid(c.w, c.h, c.cells);
  PathFind::TowerData towers;
  for (const GridPos& t : c.towers) towers.Set(t, true);
  ASSERT_FALSE(map.starts.Empty());
  const auto path = PathFind().Find(map, towers, map.starts[0]);
  if (c.expected.empty()) {
    EXPECT_FALSE(path.has_value());
  } else {
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(Cells(*path), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PathFindCases,
    ::testing::Values(
        // Along the top row, then down the right column.
        MapCase{"OpenThreeByThree", 3, 3, {S, 0, 0, 0, 0, 0, 0, 0, E}, {}, {{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, -2}}},
        MapCase{"AroundAWall",
                4,
                3,
                {S, 0, 0, 0, 0, X, X, 0, 0, 0, 0, E},
                {},
                {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, -1}, {3, -2}}},
        // The first node to reach (0, -1) fixes its route through (1, -1), although the route
        // through (0, 0) found next is cheaper (70 against 80).
        MapCase{"FirstDiscoveryStands",
                3,
                4,
                {0, 0, S, 0, 0, 0, 0, X, 0, 0, E, X},
                {},
                {{2, 0}, {1, 0}, {1, -1}, {0, -1}, {0, -2}, {0, -3}, {1, -3}}},
        MapCase{"TowerOnEnd", 3, 1, {S, 0, E}, {{2, 0}}, {}},
        MapCase{"TowerOnStartDoesNotBlock", 3, 1, {S, 0, E}, {{0, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        MapCase{"AnotherStartBlocks", 3, 1, {S, S, E}, {}, {}},
        MapCase{"OtherBrushesBlock", 3, 2, {S, 5, E, 3, 3, 3}, {}, {{0, 0}, {0, -1}, {1, -1}, {2, -1}, {2, 0}}},
        MapCase{"TowersWallInTheEnd", 3, 3, {S, 0, 0, 0, 0, 0, 0, 0, E}, {{1, -2}, {2, -1}}, {}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(PathFindTest, FirstDiscoveryIsNotTheCheapestRoute) {
  const std::vector<GridPos> ours{{2, 0}, {1, 0}, {1, -1}, {0, -1}, {0, -2}, {0, -3}, {1, -3}};
  const std::vector<GridPos> cheaper{{2, 0}, {1, 0}, {0, 0}, {0, -1}, {0, -2}, {0, -3}, {1, -3}};
  EXPECT_EQ(Cost(ours), 80);
  EXPECT_EQ(Cost(cheaper), 70);
}

TEST(PathFindTest, StartThatIsTheEndGivesThatCell) {
  MapData map = Grid(2, 1, {E, 0});
  EXPECT_EQ(Cells(*PathFind().Find(map, {}, GridPos{0, 0})), (std::vector<GridPos>{{0, 0}}));
}

TEST(PathFindTest, AllStartsInOrderOrNone) {
  // Two starts with a path each, listed under their starts in cell order; both step sideways
  // first, the -x neighbour before the +x one and both before the row below.
  const MapData open = Grid(3, 2, {S, 0, S, 0, E, 0});
  const auto both = PathFind().Find(open, {});
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(both->Keys(), (std::vector<GridPos>{{0, 0}, {2, 0}}));
  EXPECT_EQ(Cells(both->At({0, 0})), (std::vector<GridPos>{{0, 0}, {1, 0}, {1, -1}}));
  EXPECT_EQ(Cells(both->At({2, 0})), (std::vector<GridPos>{{2, 0}, {1, 0}, {1, -1}}));

  // The second start is walled in: no result at all, though the first has a path.
  const MapData walled = Grid(4, 2, {S, 0, X, S, 0, E, X, X});
  EXPECT_FALSE(PathFind().Find(walled, {}).has_value());
  EXPECT_TRUE(PathFind().Find(walled, {}, GridPos{0, 0}).has_value());
}

TEST(PathFindTest, SearchesTheCellsAsScriptsLeftThem) {
  // The direct row is blocked; scripts add a row of cells above the map and open a cell.
  MapData map = Grid(3, 1, {S, X, E});
  EXPECT_FALSE(PathFind().Find(map, {}, GridPos{0, 0}).has_value());
  for (std::int32_t x = 0; x < 3; ++x) map.mapGrids.Set({x, 1}, MapGrid{{x, 1}, Brush::Empty});
  EXPECT_EQ(Cells(*PathFind().Find(map, {}, GridPos{0, 0})),
            (std::vector<GridPos>{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}));
  map.mapGrids.Remove({1, 1});
  map.mapGrids.Set({1, 0}, MapGrid{{1, 0}, Brush::DefaultPath});
  EXPECT_EQ(Cells(*PathFind().Find(map, {}, GridPos{0, 0})), (std::vector<GridPos>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(PathFindTest, MatchesThePlainListSearchOnRandomMaps) {
  std::mt19937 random(20261225);
  PathFind search;  // one instance for every search: its buffers must not leak between them
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const auto w = static_cast<std::int32_t>(2 + random() % (round % 10 == 0 ? 40 : 14));
    const auto h = static_cast<std::int32_t>(2 + random() % 14);
    const int obstaclePercent = static_cast<int>(random() % 45);
    std::vector<std::int32_t> cells(static_cast<std::size_t>(w * h));
    for (auto& cell : cells) {
      const int roll = static_cast<int>(random() % 100);
      cell = roll < obstaclePercent ? X : roll < obstaclePercent + 5 ? 3 : 0;
    }
    const auto cellCount = static_cast<std::uint32_t>(cells.size());
    for (int s = 0; s < 3; ++s) cells[random() % cellCount] = S;
    cells[random() % cellCount] = E;
    const MapData map = Grid(w, h, cells);
    PathFind::TowerData towers;
    for (int t = 0; t < 6; ++t) {
      const auto i = static_cast<std::int32_t>(random() % cellCount);
      towers.Set({i % w, -(i / w)}, true);
    }
    for (const GridPos& start : map.starts) {
      const auto expected = literal::Find(map, towers, start);
      const auto path = search.Find(map, towers, start);
      ASSERT_EQ(path.has_value(), expected.has_value()) << "round " << round;
      if (!path) continue;
      ++found;
      ASSERT_EQ(Cells(*path), *expected) << "round " << round;
    }
  }
  EXPECT_GT(found, 200);  // the maps must exercise real paths, not only failures
}

TEST(PathFindTest, PointDescribesItself) {
  PathFind::Point point(3, -4);
  EXPECT_EQ(point.ToString(), "x:3 y:-4 g:2147483647 h:-1 f:-1");
  EXPECT_TRUE(point.Equals(std::make_shared<PathFind::Point>(3, -4)));
  EXPECT_FALSE(point.Equals(std::make_shared<PathFind::Point>(3, 4)));
  EXPECT_FALSE(point.Equals(nullptr));
}

}  // namespace
