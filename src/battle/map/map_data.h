// The grid of a level, built from one brush value per cell, row by row: cell number i of a map
// w wide is (i mod w, -(i div w)). A list that does not hold exactly w * h values (or a negative
// size) leaves the grid empty: w and h 0, no starts, no cells.
#pragma once

#include <cstdint>

#include "battle/base/grid_pos.h"
#include "battle/map/map_grid.h"
#include "core/dictionary.h"
#include "core/list.h"

class MapData {
 public:
  // The largest grid accepted from map data: far beyond any level, small enough that a grid
  // and a search over it stay within a few hundred megabytes.
  static constexpr std::int64_t kMaxCells = std::int64_t{1} << 20;

  MapData() = default;
  MapData(const core::List<std::int32_t>& brushes, std::int32_t width, std::int32_t height);

  std::int32_t w = 0;
  std::int32_t h = 0;
  // The Start cells in cell order.
  core::List<GridPos> starts;
  // The End cell; the last one in cell order when there are several.
  GridPos end;
  core::Dictionary<GridPos, MapGrid> mapGrids;
};
