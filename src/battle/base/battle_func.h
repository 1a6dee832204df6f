// Grid and vector helpers of the battle.
//
// A world position belongs to cell (floor(x + 0.5), floor(z + 0.5)). Scripts name a cell by one
// integer, its address: y - 100 * x, with the inverse x = address / -100, y = address % 100
// (truncating division, remainder with the dividend's sign). Column 3, row 5 is (3, -5) and
// address -305; the encoding holds for maps up to 100 rows high.
#pragma once

#include <cstdint>
#include <string_view>

#include "battle/base/dir.h"
#include "battle/base/grid_pos.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class BattleFunc {
 public:
  BattleFunc() = delete;

  // Rounds half up in single precision; NaN gives 0 and coordinates beyond the integer range
  // the nearest limit. Callers pass world x and world z.
  static GridPos GetGridPos(float fx, float fy);
  static GridPos GetGridPos(engine::Vector2 pos) { return GetGridPos(pos.x, pos.y); }

  static GridPos Address2GridPos(std::int32_t address);
  // Wraps modulo 2^32 for cells far outside any map.
  static std::int32_t GridPos2Address(GridPos gridPos);

  static engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.z}; }
  static engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, 0, v.y}; }

  template <typename T>
  static T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }

  // Meaningful for axis-aligned neighbours; diagonal pairs are classed by x alone.
  static Dir GetDir(GridPos from, GridPos to);
};
