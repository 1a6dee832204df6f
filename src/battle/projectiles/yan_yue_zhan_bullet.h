// The crescent slash: a straight shot whose length and rate come from the firing skill's
// arguments. It reaches its end in totalTime, stays there 0.3 s more, and deals its own
// (never critical) damage to every monster it reports, once each.
#pragma once

#include <memory>

#include "battle/projectiles/linear_bullet.h"
#include "core/big_integer.h"

class ActiveSkill;

class YanYueZhanBullet : public LinearBullet {
 public:
  using LinearBullet::LinearBullet;

  static constexpr float totalTime = 0.7f;
  // Seconds the slash stays at its end point.
  static constexpr float kLinger = 0.3f;

  std::shared_ptr<ActiveSkill> activeSkill;
  core::BigInteger damage;
  float rate = 0;

  void Launch() override;
  void Update() override;
};
