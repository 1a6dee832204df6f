// One cell of a map: where it is and what it holds.
#pragma once

#include "battle/base/grid_pos.h"
#include "battle/map/brush.h"

struct MapGrid {
  GridPos vector2Int;
  Brush brush = Brush::Empty;
};
