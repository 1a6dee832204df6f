/*
 * Checks Way, which turns a list of grid cells into lines to walk: one, two or three lanes, kept
 * both as ends and corners (Way1 to Way3) and cell by cell (AllWay1 to AllWay3). The tests call
 * ResetPath and compare the points it leaves. Lane 0 of two and lane 1 of three run to the left of
 * travel, 0.2 and 0.3 from the centre, and the last lane of both sets runs to the right. A refused
 * list throws and leaves the previous lines in place.
 */
#include "battle/map/way.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// Vector2 for failures to show coordinates.
void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

namespace {

using engine::Vector2;
using Points = std::vector<Vector2>;

// Copies the points, so a result kept from before a ResetPath does not change when the line is
// refilled.
Points Of(const Way::Line& line) { return Points(line.begin(), line.end()); }

// Float sums as the lanes compute them, so that expectations compare exactly.
Vector2 At(float x, float y, float dx, float dy) { return Vector2(x, y) + Vector2(dx, dy); }

TEST(WayTest, BendKeepsCornersAndEveryCell) {
  Way way;
  way.ResetPath({{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, -2}});

  EXPECT_EQ(Of(way.Way1), (Points{{0, 0}, {2, 0}, {2, -2}}));
  // Left of Right is +y and left of Down is +x, so the corner at (2, 0) takes both offsets and
  // lands on (2.2, 0.2), while the two ends take one offset each.
  EXPECT_EQ(Of(way.Way2[0]), (Points{At(0, 0, 0, 0.2f), At(2, 0, 0.2f, 0.2f), At(2, -2, 0.2f, 0)}));
  EXPECT_EQ(Of(way.Way2[1]), (Points{At(0, 0, 0, -0.2f), At(2, 0, -0.2f, -0.2f), At(2, -2, -0.2f, 0)}));
  EXPECT_EQ(Of(way.Way3[0]), (Points{{0, 0}, {2, 0}, {2, -2}}));
  EXPECT_EQ(Of(way.Way3[1]), (Points{At(0, 0, 0, 0.3f), At(2, 0, 0.3f, 0.3f), At(2, -2, 0.3f, 0)}));
  EXPECT_EQ(Of(way.Way3[2]), (Points{At(0, 0, 0, -0.3f), At(2, 0, -0.3f, -0.3f), At(2, -2, -0.3f, 0)}));

  EXPECT_EQ(Of(way.AllWay1), (Points{{0, 0}, {1, 0}, {2, 0}, {2, -1}, {2, -2}}));
  // Straight cells take the offsets of their travel direction.
  EXPECT_EQ(Of(way.AllWay2[0]), (Points{At(0, 0, 0, 0.2f), At(1, 0, 0, 0.2f), At(2, 0, 0.2f, 0.2f),
                                        At(2, -1, 0.2f, 0), At(2, -2, 0.2f, 0)}));
  EXPECT_EQ(way.AllWay3[2].Count(), 5u);
  // Index 3 is (2, -1), in the middle of the downward stretch: lane 2 lies to the right of Down,
  // which is -x.
  EXPECT_EQ(way.AllWay3[2][3], At(2, -1, -0.3f, 0));
}

TEST(WayTest, StraightPathsOffsetSideLanesToTheLeftOfTravel) {
  struct Case {
    std::vector<GridPos> cells;
    Vector2 left2, right2, left3, right3;  // lane 0 / 1 of two, lane 1 / 2 of three
  };
  // Travel goes Right, Left, Up and Down in turn. Reversing the direction swaps the signs, since
  // left is relative to the walker and not to the map.
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {2, 0}}, {0, 0.2f}, {0, -0.2f}, {0, 0.3f}, {0, -0.3f}},
      {{{2, 0}, {1, 0}, {0, 0}}, {0, -0.2f}, {0, 0.2f}, {0, -0.3f}, {0, 0.3f}},
      {{{0, 0}, {0, 1}, {0, 2}}, {-0.2f, 0}, {0.2f, 0}, {-0.3f, 0}, {0.3f, 0}},
      {{{0, 2}, {0, 1}, {0, 0}}, {0.2f, 0}, {-0.2f, 0}, {0.3f, 0}, {-0.3f, 0}},
  };
  for (const auto& c : cases) {
    Way way;
    way.ResetPath(core::List<GridPos>(c.cells));
    const Vector2 first(static_cast<float>(c.cells.front().x), static_cast<float>(c.cells.front().y));
    const Vector2 last(static_cast<float>(c.cells.back().x), static_cast<float>(c.cells.back().y));
    SCOPED_TRACE(c.cells.front().ToString() + " -> " + c.cells.back().ToString());
    EXPECT_EQ(Of(way.Way1), (Points{first, last}));
    EXPECT_EQ(Of(way.Way2[0]), (Points{first + c.left2, last + c.left2}));
    EXPECT_EQ(Of(way.Way2[1]), (Points{first + c.right2, last + c.right2}));
    EXPECT_EQ(Of(way.Way3[0]), (Points{first, last}));
    EXPECT_EQ(Of(way.Way3[1]), (Points{first + c.left3, last + c.left3}));
    EXPECT_EQ(Of(way.Way3[2]), (Points{first + c.right3, last + c.right3}));
    EXPECT_EQ(way.AllWay1.Count(), 3u);
    // The middle cell is no corner, so it is missing from Way2 but present in AllWay2, with the
    // same offset as the ends.
    EXPECT_EQ(way.AllWay2[0][1], Vector2(static_cast<float>(c.cells[1].x), static_cast<float>(c.cells[1].y)) + c.left2);
  }
}

TEST(WayTest, EveryTurnUsesTheCornerOffsetsOfItsTwoDirections) {
  // Three cells turning at (0, 0): from the incoming to the outgoing direction.
  struct Case {
    // The step from before to (0, 0) gives the incoming direction, so {0, -1} means Up; the step
    // to after gives the outgoing one.
    GridPos before, after;
    Vector2 two0, two1, three1, three2;
  };
  const Case cases[] = {
      {{0, -1}, {1, 0}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {-0.3f, 0.3f}, {0.3f, -0.3f}},    // Up, Right
      {{0, -1}, {-1, 0}, {-0.2f, -0.2f}, {0.2f, 0.2f}, {-0.3f, -0.3f}, {0.3f, 0.3f}},   // Up, Left
      {{0, 1}, {1, 0}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {0.3f, 0.3f}, {-0.3f, -0.3f}},     // Down, Right
      {{0, 1}, {-1, 0}, {0.2f, -0.2f}, {-0.2f, 0.2f}, {0.3f, -0.3f}, {-0.3f, 0.3f}},    // Down, Left
      {{1, 0}, {0, 1}, {-0.2f, -0.2f}, {0.2f, 0.2f}, {-0.3f, -0.3f}, {0.3f, 0.3f}},     // Left, Up
      {{1, 0}, {0, -1}, {0.2f, -0.2f}, {-0.2f, 0.2f}, {0.3f, -0.3f}, {-0.3f, 0.3f}},    // Left, Down
      {{-1, 0}, {0, 1}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {-0.3f, 0.3f}, {0.3f, -0.3f}},    // Right, Up
      {{-1, 0}, {0, -1}, {0.2f, 0.2f}, {-0.2f, -0.2f}, {0.3f, 0.3f}, {-0.3f, -0.3f}},   // Right, Down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.ToString() + " -> (0, 0) -> " + c.after.ToString());
    Way way;
    way.ResetPath({c.before, {0, 0}, c.after});
    ASSERT_EQ(way.Way1.Count(), 3u);
    EXPECT_EQ(way.Way1[1], Vector2(0, 0));
    EXPECT_EQ(way.Way2[0][1], c.two0);
    EXPECT_EQ(way.Way2[1][1], c.two1);
    EXPECT_EQ(way.Way3[0][1], Vector2(0, 0));
    EXPECT_EQ(way.Way3[1][1], c.three1);
    EXPECT_EQ(way.Way3[2][1], c.three2);
    EXPECT_EQ(way.AllWay2[1][1], c.two1);
  }
}

TEST(WayTest, ShortPaths) {
  Way way;
  way.ResetPath({{4, -3}});
  EXPECT_TRUE(way.Way1.Empty());
  EXPECT_TRUE(way.Way2[0].Empty());
  EXPECT_EQ(Of(way.AllWay1), (Points{{4, -3}}));
  // A single cell has no direction of travel; its side lanes get the offsets of Down, with the
  // left lane at +x.
  EXPECT_EQ(Of(way.AllWay2[0]), (Points{At(4, -3, 0.2f, 0)}));
  EXPECT_EQ(Of(way.AllWay3[2]), (Points{At(4, -3, -0.3f, 0)}));

  // An empty list is accepted and clears the lines that the single cell had filled.
  way.ResetPath({});
  EXPECT_TRUE(way.AllWay1.Empty());
  EXPECT_TRUE(way.AllWay3[1].Empty());
}

TEST(WayTest, PathsWithoutOffsetsFailAndKeepThePreviousLines) {
  Way way;
  // Taken before the first ResetPath, so the checks on it below also prove that the list is
  // refilled in place and not replaced.
  const Way::Line way1 = way.Way1;  // the same list: scripts keep handles like this
  way.ResetPath({{0, 0}, {1, 0}, {1, 1}});
  const Points before = Of(way.AllWay3[1]);

  struct Case {
    std::vector<GridPos> cells;
    const char* message;
  };
  // A step onto the same cell has no direction, and a half-turn has no corner offset. The index in
  // the message is that of the cell the faulty step leaves.
  const Case cases[] = {
      {{{0, 0}, {0, 0}, {1, 0}}, "direction Invalid at cell 0 (0, 0) -> (0, 0)"},
      {{{0, 0}, {1, 0}, {1, 0}}, "direction Invalid at cell 1 (1, 0) -> (1, 0), turning from Right"},
      {{{0, 0}, {1, 0}, {0, 0}}, "direction Left at cell 1 (1, 0) -> (0, 0), turning from Right"},
  };
  for (const auto& c : cases) {
    // Caught by hand because the message has to be compared too; ADD_FAILURE reports a list that
    // was accepted.
    try {
      way.ResetPath(core::List<GridPos>(c.cells));
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Of(way1), (Points{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Of(way.AllWay3[1]), before);
  }
}

}  // namespace
