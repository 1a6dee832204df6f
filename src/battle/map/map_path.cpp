/*
 * Keeps a path's cells, their indices and its lanes in step, and tells where a position stands
 * along them. The corner queries turn the position and each corner into path indices through
 * InPathIndex, which falls back on GetNearestPath for cells off the path, and compare those
 * indices instead of distances.
 */
#include "battle/map/map_path.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "battle/base/battle_func.h"

void MapPath::SetPath(core::List<GridPos> grids) {
  core::Dictionary<GridPos, std::int32_t> indices;
  std::int32_t index = 0;
  for (const GridPos& cell : grids) {
    if (indices.ContainsKey(cell)) {
      throw std::invalid_argument("path visits cell " + cell.ToString() + " twice");
    }
    indices.Set(cell, index++);
  }
  // ResetPath can throw, so it runs before any member changes, and before grids is moved from.
  way->ResetPath(grids);
  path = std::move(grids);
  pathIndexMap = std::move(indices);
}

GridPos MapPath::GetNearestPath(engine::Vector2 pos) const {
  const GridPos cell = BattleFunc::GetGridPos(pos);
  GridPos nearest = cell;
  auto best = std::numeric_limits<std::int64_t>::max();
  for (const GridPos& candidate : path) {
    const std::int64_t dx = static_cast<std::int64_t>(candidate.x) - cell.x;
    const std::int64_t dy = static_cast<std::int64_t>(candidate.y) - cell.y;
    const std::int64_t distance = dx * dx + dy * dy;
    // The strict comparison keeps the earlier cell on a tie.
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

std::int32_t MapPath::InPathIndex(engine::Vector2 pos) const {
  if (const std::int32_t* index = pathIndexMap.Find(BattleFunc::GetGridPos(pos))) return *index;
  if (path.Empty()) return -1;
  // The nearest cell comes from path itself, so the lookup holds as long as pathIndexMap matches
  // path.
  return pathIndexMap.At(GetNearestPath(pos));
}

std::int32_t MapPath::GetNextCorner(engine::Vector3 unitPos) const {
  const Corners& corners = way->Way1;
  const std::int32_t k = InPathIndex(unitPos);
  for (std::size_t i = 0; i < corners.Count(); ++i) {
    // With corners at path indices 0, 3 and 5, a position at index 3 gives 2, the corner at index
    // 5.
    if (InPathIndex(corners[i]) > k) return static_cast<std::int32_t>(i);
  }
  return static_cast<std::int32_t>(corners.Count()) - 1;
}

std::int32_t MapPath::GetPrevCorner(engine::Vector2 pos, const Corners& wayPoint) const {
  const std::int32_t k = InPathIndex(pos);
  std::int32_t found = 0;
  for (std::size_t i = 0; i < wayPoint.Count(); ++i) {
    // The scan does not stop early, so the last match wins. With corners at 0, 3 and 5, a position
    // at index 4 gives 1.
    if (InPathIndex(wayPoint[i]) < k) found = static_cast<std::int32_t>(i);
  }
  return found;
}

bool MapPath::IsOnCorner(engine::Vector3 unitPos) const {
  const std::int32_t k = InPathIndex(unitPos);
  for (const engine::Vector2& corner : way->Way1) {
    if (InPathIndex(corner) == k) return true;
  }
  return false;
}
