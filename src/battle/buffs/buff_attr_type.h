// What one attribute entry of a buff changes on its carrier.
#pragma once

#include <cstdint>

enum class BuffAttrType : std::int32_t {
  Speed = 0,
  Stun = 1,
  Poison = 2,
  AttackPower = 3,
  AttackSpeed = 4,
  Range = 5,
  Knockback = 6,
  YinJi = 7,
};
