// A skin of a god.
#pragma once

#include <cstdint>
#include <string>

#include "core/list.h"

// Holds one skin row as plain data; TableSchema is only declared here, so using Schema()'s result
// needs its full definition.
template <typename R>
class TableSchema;

struct GodSkinDefine {
  std::int32_t Id = 0;
  std::string Icon;
  std::string Name;
  std::string Desc;
  std::int32_t God = 0;
  core::List<float> Param;
  std::string Model;

  static const TableSchema<GodSkinDefine>& Schema();
};
