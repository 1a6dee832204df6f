// The projectile kind that a bullet row creates.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class BulletType : std::int32_t {
  None = 0,
  EmptyBullet = 1,
  Trace = 2,
  PointParabola = 3,
  TrackParabola = 4,
  LightningChain = 5,
  Spring = 6,
  Linear = 7,
  TracePath = 8,
  YanYueZhan = 9,
};

template <>
struct TableEnumTraits<BulletType> {
  static constexpr std::string_view kTypeName = "BulletType";
  static constexpr TableEnumName<BulletType> kNames[] = {
      {BulletType::None, "None"},
      {BulletType::EmptyBullet, "EmptyBullet"},
      {BulletType::Trace, "Trace"},
      {BulletType::PointParabola, "PointParabola"},
      {BulletType::TrackParabola, "TrackParabola"},
      {BulletType::LightningChain, "LightningChain"},
      {BulletType::Spring, "Spring"},
      {BulletType::Linear, "Linear"},
      {BulletType::TracePath, "TracePath"},
      {BulletType::YanYueZhan, "YanYueZhan"},
  };
};
