// The piercing straight shot: flies FlyDist along the horizontal line through its target,
// coming down to height 0, and reports every monster within R of it once. A shot whose line
// has no direction (fired at its own position) ends on its first step.
#pragma once

#include "battle/projectiles/bullet.h"

class LinearBullet : public Bullet {
 public:
  using Bullet::Bullet;

  float spd = 0;
  engine::Vector3 flyDir;
  // End of the flight.
  engine::Vector3 targetPos;
  // Everything hit so far.
  core::List<std::shared_ptr<Unit>> targets;

  void Launch() override;
  void Update() override;

 protected:
  // Moves one step towards targetPos; true (and Destroy) when it got there.
  bool Fly();
  // Reports the monsters newly within R; returns them.
  core::List<std::shared_ptr<Unit>> HitNew();
};
