// A level's map drawn from above: every cell in the colour of its brush, the grid lines, each
// installed monster path as a line through its cells' centres, and a caption.
#pragma once

#include <memory>
#include <string>

#include "battle/lab/board_layout.h"
#include "picture/canvas.h"

class Map;

// The layout of the map's grid at the given cell size; throws std::invalid_argument when the
// grid is empty or the picture would exceed the canvas bounds.
BoardLayout LayoutOf(const Map& map, int cellSize);

// Draws the cells, grid lines and paths onto a canvas of the layout's size.
void DrawMapCells(const Map& map, const BoardLayout& layout, picture::Canvas& canvas);
void DrawPaths(const Map& map, const BoardLayout& layout, picture::Canvas& canvas);
void DrawCaption(const std::string& caption, const BoardLayout& layout, picture::Canvas& canvas);

// The whole picture of the map with its paths.
std::unique_ptr<picture::Canvas> DrawMapPicture(const Map& map, const std::string& caption, int cellSize = 32);
