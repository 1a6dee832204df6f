// The attack factor of towers from a tower level on.
#pragma once

#include <cstdint>

template <typename R>
class TableSchema;

struct TowerAdditionLevelDefine {
  // Key of GetTowerAdditionLevelById.
  std::int32_t Id = 0;
  // First tower level at which the row applies; rows come in ascending Level.
  std::int32_t Level = 0;
  // Attack factor 1 + Addition.
  float Addition = 0;

  static const TableSchema<TowerAdditionLevelDefine>& Schema();
};
