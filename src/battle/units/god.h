// A hero unit placed by the player.
#pragma once

#include <cstdint>

#include "battle/units/unit.h"

class God : public Unit {
 public:
  God(std::weak_ptr<Battle> battle_, std::int32_t id_) : Unit(std::move(battle_)), id(id_) {}

  // GodDefine id.
  std::int32_t id = 0;
  // The battle steps only working gods.
  bool working = true;
};
