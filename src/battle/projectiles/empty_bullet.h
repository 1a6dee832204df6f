// The instant hit: reports its target and ends as soon as it is launched, without a scene object.
#pragma once

#include "battle/projectiles/bullet.h"

class EmptyBullet : public Bullet {
 public:
  using Bullet::Bullet;
  void Launch() override;
};
