// Where a battle's cells land in a picture drawn from above: a band for the caption at the top,
// then the grid, cell (x, y) at column x and row -y (rows run towards negative y), each cell a
// square of cellSize pixels.
#pragma once

#include <cstdint>

#include "battle/base/grid_pos.h"
#include "picture/canvas.h"

struct BoardLayout {
  static constexpr int kCaptionHeight = 24;

  int cellSize = 32;
  std::int32_t columns = 0;
  std::int32_t rows = 0;

  int Width() const { return columns * cellSize; }
  int Height() const { return kCaptionHeight + rows * cellSize; }
  // The top-left corner of a cell.
  picture::Point CellCorner(GridPos cell) const {
    return {static_cast<double>(cell.x) * cellSize, kCaptionHeight + static_cast<double>(-cell.y) * cellSize};
  }
  picture::Point CellCentre(GridPos cell) const {
    const picture::Point corner = CellCorner(cell);
    return {corner.x + cellSize / 2.0, corner.y + cellSize / 2.0};
  }
  // A world position (x along columns, y along rows as cells are) to its pixel.
  picture::Point WorldPoint(double x, double y) const {
    return {(x + 0.5) * cellSize, kCaptionHeight + (-y + 0.5) * cellSize};
  }
};
