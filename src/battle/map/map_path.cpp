#include "battle/map/map_path.h"

#include <stdexcept>
#include <string>

void MapPath::SetPath(core::List<GridPos> grids) {
  core::Dictionary<GridPos, std::int32_t> indices;
  std::int32_t index = 0;
  for (const GridPos& cell : grids) {
    if (indices.ContainsKey(cell)) {
      throw std::invalid_argument("path visits cell " + cell.ToString() + " twice");
    }
    indices.Set(cell, index++);
  }
  path = std::move(grids);
  pathIndexMap = std::move(indices);
}
