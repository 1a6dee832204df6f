// A number unit: the suffix written for a power of ten.
#pragma once

#include <cstdint>
#include <string>

template <typename R>
class TableSchema;

struct UnitsDefine {
  std::int32_t Id = 0;
  std::int32_t Power10 = 0;
  std::string Unit;

  static const TableSchema<UnitsDefine>& Schema();
};
