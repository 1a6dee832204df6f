// The cost of a tech-card level.
#pragma once

#include <cstdint>

template <typename R>
class TableSchema;

struct TechCardUpgradeDefine {
  std::int32_t Level = 0;
  std::int32_t Cost = 0;

  static const TableSchema<TechCardUpgradeDefine>& Schema();
};
