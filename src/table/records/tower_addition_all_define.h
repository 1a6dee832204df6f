// The bonus of a tower-kind upgrade level.
#pragma once

#include <cstdint>

template <typename R>
class TableSchema;

struct TowerAdditionAllDefine {
  // Key of GetTowerAdditionAllById: the kind-upgrade level.
  std::int32_t Id = 0;
  std::int32_t Level = 0;
  // Attack bonus of the melee, range and magic kinds at that level.
  float Addition = 0;
  // The bonus used instead of Addition for the all-towers entry.
  float AdditionHero = 0;

  static const TableSchema<TowerAdditionAllDefine>& Schema();
};
