/*
 * Paints a map into a canvas in layers, each covering what lies beneath: cell fills, grid lines,
 * paths, caption. DrawMapPicture runs them in that order and calls LayoutOf first, so the size
 * limits are checked before the canvas is made. The drawing functions take their coordinates from
 * that one layout and expect a canvas of its size.
 */
#include "battle/lab/map_picture.h"

#include <stdexcept>
#include <vector>

#include "battle/lab/board_colours.h"
#include "battle/map.h"

BoardLayout LayoutOf(const Map& map, int cellSize) {
  const MapData& data = *map.mapData;
  if (data.w <= 0 || data.h <= 0) throw std::invalid_argument("the map has no grid to draw");
  if (cellSize < 1) throw std::invalid_argument("a cell must be at least one pixel");
  BoardLayout layout{cellSize, data.w, data.h};
  // Both products are widened to 64 bits before multiplying, since a large grid times the cell
  // size could overflow an int and slip under the limit. The caption strip counts towards the
  // height.
  if (static_cast<std::int64_t>(data.w) * cellSize > picture::Canvas::kMaxSide ||
      BoardLayout::kCaptionHeight + static_cast<std::int64_t>(data.h) * cellSize > picture::Canvas::kMaxSide) {
    throw std::invalid_argument("a map of " + std::to_string(data.w) + " x " + std::to_string(data.h) +
                                " cells does not fit a picture at " + std::to_string(cellSize) + " pixels per cell");
  }
  return layout;
}

void DrawMapCells(const Map& map, const BoardLayout& layout, picture::Canvas& canvas) {
  for (const auto& [pos, grid] : map.mapData->mapGrids) {
    const picture::Point corner = layout.CellCorner(pos);
    canvas.FillRect(corner.x, corner.y, layout.cellSize, layout.cellSize, board_colours::OfBrush(grid.brush));
  }
  // Lines on the cell borders, one pixel wide, so cell interiors keep their colour exactly.
  for (std::int32_t column = 1; column < layout.columns; ++column) {
    canvas.FillRect(column * layout.cellSize, BoardLayout::kCaptionHeight, 1, layout.rows * layout.cellSize, board_colours::kGridLine);
  }
  for (std::int32_t row = 1; row < layout.rows; ++row) {
    canvas.FillRect(0, BoardLayout::kCaptionHeight + row * layout.cellSize, layout.Width(), 1, board_colours::kGridLine);
  }
}

void DrawPaths(const Map& map, const BoardLayout& layout, picture::Canvas& canvas) {
  std::size_t index = 0;
  // The colour follows the start's place in the dictionary. A start whose path is still empty uses
  // up a colour too, so the other paths keep theirs.
  for (const auto& [start, path] : map.paths) {
    std::vector<picture::Point> points;
    for (const GridPos& cell : path->path) points.push_back(layout.CellCentre(cell));
    // The stroke argument scales with the cell: 32 pixels give 6.4. Dividing by 5.0 rather than 5
    // keeps the fraction.
    canvas.Polyline(points, layout.cellSize / 5.0, board_colours::OfPath(index++));
  }
}

void DrawCaption(const std::string& caption, const BoardLayout& layout, picture::Canvas& canvas) {
  canvas.FillRect(0, 0, layout.Width(), BoardLayout::kCaptionHeight, board_colours::kCaption);
  canvas.Text(6, BoardLayout::kCaptionHeight - 7, 14, caption, board_colours::kCaptionText);
}

std::unique_ptr<picture::Canvas> DrawMapPicture(const Map& map, const std::string& caption, int cellSize) {
  const BoardLayout layout = LayoutOf(map, cellSize);
  auto canvas = std::make_unique<picture::Canvas>(layout.Width(), layout.Height());
  DrawMapCells(map, layout, *canvas);
  DrawPaths(map, layout, *canvas);
  DrawCaption(caption, layout, *canvas);
  return canvas;
}
