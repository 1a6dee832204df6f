// What a projectile reports its hits to: the skill that fired it. Here in base because skills
// derive from it and projectiles hold it, and their headers may not include each other.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class Bullet;
class Unit;

class IBulletHit {
 public:
  virtual ~IBulletHit() = default;
  // bulletJumpCount counts the bounces made before this hit (0 for the first hit).
  virtual void DispatchBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> targets,
                                 std::int32_t bulletJumpCount) = 0;
};
