// One monster path: the cells from a start cell to the end cell, adjacent cells one step apart,
// and each cell's index in the path.
#pragma once

#include <cstdint>

#include "battle/base/grid_pos.h"
#include "core/dictionary.h"
#include "core/list.h"

class MapPath {
 public:
  core::List<GridPos> path;
  core::Dictionary<GridPos, std::int32_t> pathIndexMap;

  // Stores the list itself (not a copy) and rebuilds pathIndexMap. A path visits each cell at
  // most once: a repeated cell throws std::invalid_argument and leaves the path as it was.
  void SetPath(core::List<GridPos> grids);
};
