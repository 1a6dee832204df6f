// The attack factor of a tower kind at a forge level.
#pragma once

#include <cstdint>

template <typename R>
class TableSchema;

struct TowerCardUpgradeDefine {
  // Key of GetTowerCardUpgradeById.
  std::int32_t Id = 0;
  // Tower kind, as TowerDefine.Kind.
  std::int32_t CardKind = 0;
  // Forge level.
  std::int32_t Level = 0;
  std::int32_t Cost = 0;
  // Attack factor 1 + Addition.
  float Addition = 0;
  std::int32_t TowerLevelMax = 0;

  static const TableSchema<TowerCardUpgradeDefine>& Schema();
};
