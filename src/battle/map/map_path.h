// One monster path: the cells from a start cell to the end cell, adjacent cells one step apart,
// each cell's index in the path, the corners and side lanes monsters walk (way), and the
// position queries of walking monsters and path-following projectiles.
//
// Monsters and projectiles hold the MapPath and its way's lines: SetPath refills them in place,
// so those already walking follow the new corners.
//
// Positions are plane positions (world x, z) or world positions, whose x and z are used (a
// unit's position). A position stands for the cell it rounds to (BattleFunc::GetGridPos). The
// corner queries match each corner to a path cell with InPathIndex, so corners that lie off the
// cell centres (side lanes) still find their cell.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/grid_pos.h"
#include "battle/map/way.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class MapPath {
 public:
  using Corners = core::List<engine::Vector2>;

  const std::shared_ptr<Way> way = std::make_shared<Way>();
  core::List<GridPos> path;
  core::Dictionary<GridPos, std::int32_t> pathIndexMap;

  // Rebuilds way from the cells, stores the list itself (not a copy) and rebuilds pathIndexMap.
  // A path visits each cell at most once: a repeated cell throws std::invalid_argument, as do
  // cells way cannot lay lanes along (Way::ResetPath); the path stays as it was then.
  void SetPath(core::List<GridPos> grids);

  // Index of the cell the position rounds to when it is on the path, else of the nearest path
  // cell; -1 for an empty path.
  std::int32_t InPathIndex(engine::Vector2 pos) const;
  std::int32_t InPathIndex(engine::Vector3 unitPos) const { return InPathIndex(Plane(unitPos)); }
  // The path cell nearest to the rounded position by squared grid distance, the lowest index
  // among equals; the rounded position itself for an empty path.
  GridPos GetNearestPath(engine::Vector2 pos) const;
  GridPos GetNearestPath(engine::Vector3 unitPos) const { return GetNearestPath(Plane(unitPos)); }

  // Index in way->Way1 of the first corner whose path index is greater than the position's;
  // the last corner's index when none is (-1 for no corners).
  std::int32_t GetNextCorner(engine::Vector3 unitPos) const;
  // Highest index in way->Way1 (or in the given lane's corners) of a corner whose path index is
  // less than the position's; 0 when none is.
  std::int32_t GetPrevCorner(engine::Vector2 pos) const { return GetPrevCorner(pos, way->Way1); }
  std::int32_t GetPrevCorner(engine::Vector3 unitPos) const { return GetPrevCorner(Plane(unitPos), way->Way1); }
  std::int32_t GetPrevCorner(engine::Vector2 pos, const Corners& wayPoint) const;
  std::int32_t GetPrevCorner(engine::Vector3 unitPos, const Corners& wayPoint) const {
    return GetPrevCorner(Plane(unitPos), wayPoint);
  }
  // Whether some corner of way->Way1 has the same path index as the position.
  bool IsOnCorner(engine::Vector3 unitPos) const;

 private:
  static engine::Vector2 Plane(engine::Vector3 p) { return {p.x, p.z}; }
};
