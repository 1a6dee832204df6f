// A monster walking one of the map's paths.
#pragma once

#include <memory>

#include "battle/units/unit.h"
#include "core/big_integer.h"

class MapPath;

class Monster : public Unit {
 public:
  Monster(std::weak_ptr<Battle> battle_, std::shared_ptr<MapPath> path_)
      : Unit(std::move(battle_)), path(std::move(path_)) {}

  // The path it walks; held by reference, so a new path installed in place is followed.
  std::shared_ptr<MapPath> path;
  // Gold paid when it is killed.
  core::BigInteger gold;
  // Distance walked along the path in world units; the battle orders monsters by it.
  float moveDist = 0;
};
