// The bouncing shot: homes in on its target, and after each hit jumps to the most advanced
// monster within R of the hit point that it has not hit yet, as long as bounces are left.
#pragma once

#include <cstdint>

#include "battle/projectiles/bullet.h"

class SpringBullet : public Bullet {
 public:
  using Bullet::Bullet;

  float spd = 0;
  // Everything hit so far, the first target included.
  core::List<std::shared_ptr<Unit>> targets;
  // Bounces made.
  std::int32_t jumpCount = 0;

  void Launch() override;
  void Update() override;
  void Hit(engine::Vector3 p);
};
