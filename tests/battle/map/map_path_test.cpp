#include <gtest/gtest.h>

#include <stdexcept>

#include "battle/map/map_path.h"

namespace {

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

}  // namespace
