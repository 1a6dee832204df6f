// The battle's grid map and its monster paths, one per start cell.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/grid_pos.h"
#include "battle/map/map_path.h"
#include "core/dictionary.h"

class Battle;

class Map {
 public:
  explicit Map(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  std::weak_ptr<Battle> battle;
  // Start cell to its path, in the order of the start cells: the order in which monsters are
  // handed paths and paths are reported to the scripts.
  core::Dictionary<GridPos, std::shared_ptr<MapPath>> paths;
  // Id of the grid currently loaded; -1 until the first load.
  std::int32_t levelWorldMapId = -1;
};
