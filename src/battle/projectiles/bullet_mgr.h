// The battle's projectiles, stepped once per battle step after the units, also while the
// battle is paused.
#pragma once

#include <memory>

#include "battle/projectiles/bullet.h"
#include "core/list.h"

class Battle;

class BulletMgr {
 public:
  explicit BulletMgr(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  core::List<std::shared_ptr<Bullet>> bullets;
  std::weak_ptr<Battle> battle;

  // Steps every projectile by index, so one added during the pass is stepped in it too, then
  // drops the dead ones, keeping the order of the rest. (The battle drops them from its
  // moveUnits at its next step.)
  void Update();
};
