#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "battle/map/map_path.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// An L: (0, 0) to (3, 0) along the row, then down to (3, -3).
core::List<GridPos> LPath() { return {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, -1}, {3, -2}, {3, -3}}; }

TEST(MapPathTest, StoresTheListItselfAndIndexesItsCells) {
  MapPath path;
  core::List<GridPos> cells{{0, 0}, {0, -1}, {1, -1}};
  path.SetPath(cells);
  EXPECT_TRUE(path.path.SameAs(cells));
  EXPECT_EQ(path.pathIndexMap.At({1, -1}), 2);

  EXPECT_THROW(path.SetPath(core::List<GridPos>{{4, 0}, {5, 0}, {4, 0}}), std::invalid_argument);
  EXPECT_TRUE(path.path.SameAs(cells));
  EXPECT_EQ(path.pathIndexMap.Count(), 3u);
}

TEST(MapPathTest, PositionsFindTheirCellOrTheNearestOne) {
  MapPath path;
  path.SetPath(LPath());
  struct Case {
    Vector2 pos;
    std::int32_t index;
    GridPos nearest;
  };
  for (const Case c : {Case{{2.4f, 0.3f}, 2, {2, 0}},      // rounds onto the path
                       Case{{2.5f, -0.5f}, 3, {3, 0}},     // halves round up
                       Case{{1.0f, -3.0f}, 6, {3, -3}},    // off the path: the nearest cell
                       Case{{1.0f, -2.0f}, 1, {1, 0}},     // (1, 0) and (3, -2) equally near: lower index
                       Case{{9.0f, 9.0f}, 3, {3, 0}}}) {
    EXPECT_EQ(path.InPathIndex(c.pos), c.index) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(path.GetNearestPath(c.pos), c.nearest) << c.pos.x << "," << c.pos.y;
  }
  // A world position uses x and z.
  EXPECT_EQ(path.InPathIndex(Vector3{3.1f, 7.0f, -1.9f}), 5);
}

TEST(MapPathTest, EmptyPathHasNoIndex) {
  MapPath path;
  EXPECT_EQ(path.InPathIndex(Vector2{1.2f, -3.6f}), -1);
  EXPECT_EQ(path.GetNearestPath(Vector2{1.2f, -3.6f}), (GridPos{1, -4}));
}

TEST(MapPathTest, CornersBeforeAndAfter) {
  MapPath path;
  path.SetPath(LPath());
  // Corners of the L, and a side lane whose corners lie off the cell centres.
  ASSERT_EQ(std::vector<Vector2>(path.way->Way1.begin(), path.way->Way1.end()),
            (std::vector<Vector2>{{0, 0}, {3, 0}, {3, -3}}));
  const MapPath::Corners lane{{0.0f, 0.3f}, {3.3f, 0.3f}, {3.3f, -3.0f}};
  struct Case {
    Vector3 unit;
    std::int32_t next, prev;
    bool onCorner;
  };
  for (const Case c : {Case{{0, 0, 0}, 1, 0, true},        // on the first corner
                       Case{{1.6f, 0, 0}, 1, 0, false},    // between the first two
                       Case{{3, 0, 0}, 2, 0, true},        // on the turn
                       Case{{3, 0, -1}, 2, 1, false},      // past the turn
                       Case{{3, 0, -3}, 2, 1, true},       // on the last corner: no later one
                       Case{{6, 0, -9}, 2, 1, true}}) {    // off the path, nearest the last cell
    EXPECT_EQ(path.GetNextCorner(c.unit), c.next) << c.unit.x << "," << c.unit.z;
    EXPECT_EQ(path.GetPrevCorner(c.unit), c.prev) << c.unit.x << "," << c.unit.z;
    EXPECT_EQ(path.GetPrevCorner(Vector2{c.unit.x, c.unit.z}), c.prev) << c.unit.x << "," << c.unit.z;
    EXPECT_EQ(path.GetPrevCorner(c.unit, lane), c.prev) << c.unit.x << "," << c.unit.z;
    EXPECT_EQ(path.IsOnCorner(c.unit), c.onCorner) << c.unit.x << "," << c.unit.z;
  }
}

TEST(MapPathTest, OneCellHasNoCorners) {
  MapPath path;
  path.SetPath({{2, -2}});
  EXPECT_TRUE(path.way->Way1.Empty());
  EXPECT_EQ(path.GetNextCorner(Vector3{2, 0, -2}), -1);
  EXPECT_EQ(path.GetPrevCorner(Vector3{2, 0, -2}), 0);
  EXPECT_FALSE(path.IsOnCorner(Vector3{2, 0, -2}));
}

TEST(MapPathTest, NewCellsRefillTheLinesWalkersHold) {
  MapPath path;
  path.SetPath(LPath());
  const Way::Line corners = path.way->Way1;  // a walker's handle
  path.SetPath({{0, 0}, {0, -1}, {1, -1}});
  EXPECT_TRUE(corners.SameAs(path.way->Way1));
  EXPECT_EQ(std::vector<Vector2>(corners.begin(), corners.end()), (std::vector<Vector2>{{0, 0}, {0, -1}, {1, -1}}));
}

}  // namespace
