/*
 * Turns a flat list of brush numbers into map cells, noting the start and end cells on the way.
 */
#include "battle/map/map_data.h"

MapData::MapData(const core::List<std::int32_t>& brushes, std::int32_t width, std::int32_t height) {
  const std::int64_t cells = static_cast<std::int64_t>(width) * height;
  // The signs are checked separately because -2 by -3 would also give 6 cells.
  if (width < 0 || height < 0 || cells > kMaxCells) return;
  if (cells != static_cast<std::int64_t>(brushes.Count())) return;
  w = width;
  h = height;
  std::int32_t i = 0;
  for (const std::int32_t value : brushes) {
    // With w 4, value number 6 lands on cell (2, -1).
    const GridPos cell{i % w, -(i / w)};
    const auto brush = static_cast<Brush>(value);
    if (brush == Brush::Start) starts.Add(cell);
    if (brush == Brush::End) end = cell;
    mapGrids.Set(cell, MapGrid{cell, brush});
    ++i;
  }
}
