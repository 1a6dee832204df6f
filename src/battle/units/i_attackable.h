// Something with an attack power that damage is computed from (towers, gods, swords,
// thunderclouds).
#pragma once

#include "core/big_integer.h"

class IAttackable {
 public:
  virtual ~IAttackable() = default;
  virtual core::BigInteger AttackPower() const = 0;
  // Extra attack power as a fraction (0.2 = +20 %).
  virtual float AttackPowerRate() const = 0;
  virtual void SetAttackPowerRate(float rate) = 0;
};
