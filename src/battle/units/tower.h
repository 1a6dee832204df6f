// A tower placed by the player on a cell.
#pragma once

#include <cstdint>

#include "battle/base/grid_pos.h"
#include "battle/base/tower_kind.h"
#include "battle/units/unit.h"

class Tower : public Unit {
 public:
  Tower(std::weak_ptr<Battle> battle_, std::int32_t towerId_) : Unit(std::move(battle_)), towerId(towerId_) {}

  // The cell it stands on (set when built or moved).
  GridPos gridPos;
  // The battle steps only working towers.
  bool working = true;
  // Instance id given by the scripts.
  std::int32_t towerId = 0;
  TowerKind towerKind = TowerKind::Magic;
  // Extra attack speed from the gods' blessings.
  float attackSpeed = 0;

  // attackSpeed = the battle's god attack-speed bonus for this tower's kind (0 when none).
  void SetAttackSpeed();
};
