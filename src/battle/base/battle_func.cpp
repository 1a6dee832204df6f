/*
 * Converts between world positions, grid cells and script addresses, and classifies the direction
 * between two cells.
 */
#include "battle/base/battle_func.h"

#include <cmath>

#include "core/saturate.h"

GridPos BattleFunc::GetGridPos(float fx, float fy) {
  // Adding 0.5 before the floor sends -2.5 to -2, where std::round would give -3.
  return {core::SaturatingCast<std::int32_t>(std::floor(fx + 0.5f)),
          core::SaturatingCast<std::int32_t>(std::floor(fy + 0.5f))};
}

GridPos BattleFunc::Address2GridPos(std::int32_t address) {
  return {address / -100, address % 100};
}

std::int32_t BattleFunc::GridPos2Address(GridPos gridPos) {
  // Computed in 64 bits because 100 * x can overflow 32 bits.
  const std::int64_t address = static_cast<std::int64_t>(gridPos.y) - 100 * static_cast<std::int64_t>(gridPos.x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(address));
}

Dir BattleFunc::GetDir(GridPos from, GridPos to) {
  if (from == to) return Dir::Invalid;
  if (from.x == to.x) return from.y < to.y ? Dir::Up : Dir::Down;
  return from.x < to.x ? Dir::Right : Dir::Left;
}
