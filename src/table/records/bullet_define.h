// A projectile: its kind, its pooled template and hit effect, and its flight parameters.
#pragma once

#include <cstdint>
#include <string>

#include "table/records/bullet_param.h"
#include "table/records/bullet_type.h"

template <typename R>
class TableSchema;

struct BulletDefine {
  // Key of GetBulletById.
  std::int32_t Id = 0;
  ::BulletType BulletType = ::BulletType::None;
  // Pooled projectile template.
  std::string BulletModel;
  // Pooled effect spawned on hit.
  std::string BulletBoomEffect;
  ::BulletParam BulletParam;
  // Sound played on hit.
  std::string BulletBoomSFX;

  static const TableSchema<BulletDefine>& Schema();
};
