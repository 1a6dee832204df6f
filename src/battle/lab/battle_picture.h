// A battle as it stands, drawn from above over its map: towers as squares in the colour of their
// kind, gods as diamonds, monsters as dots with a life bar above, projectiles as small dots, and
// a caption (the caller's: level, wave, gold, step).
#pragma once

#include <memory>
#include <string>

#include "battle/lab/board_layout.h"
#include "core/big_integer.h"
#include "picture/canvas.h"

class Battle;

// The fraction of life left, 0 to 1, exact for any size of number (no conversion overflows);
// 0 when the maximum is 0 or less.
double LifeFraction(const core::BigInteger& life, const core::BigInteger& maxLife);

void DrawUnits(const Battle& battle, const BoardLayout& layout, picture::Canvas& canvas);

// Throws std::invalid_argument as DrawMapPicture does for a map that cannot be drawn.
std::unique_ptr<picture::Canvas> DrawBattlePicture(const Battle& battle, const std::string& caption, int cellSize = 32);
