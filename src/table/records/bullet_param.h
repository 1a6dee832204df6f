// Flight parameters of a projectile, nested in its bullet row. Each projectile kind reads
// the ones it needs.
#pragma once

#include <cstdint>

template <typename R>
class TableSchema;

struct BulletParam {
  float Angle = 0;
  float Speed = 0;
  float JumpCount = 0;
  float R = 0;
  float Delay = 0;
  float FlyDist = 0;
  float LifeTime = 0;

  static const TableSchema<BulletParam>& Schema();
};
