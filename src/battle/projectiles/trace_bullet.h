// The homing shot: flies at its speed towards the target's centre, read every step, so it
// follows a moving target and reaches the spot where a dead one fell; hits once and ends.
#pragma once

#include "battle/projectiles/bullet.h"

class TraceBullet : public Bullet {
 public:
  using Bullet::Bullet;

  float spd = 0;

  void Launch() override;
  void Update() override;
};
