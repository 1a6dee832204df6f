// A rune: its effect per level.
#pragma once

#include <cstdint>

#include "core/list.h"

template <typename R>
class TableSchema;

struct RuneDefine {
  // Key of GetRuneById.
  std::int32_t Id = 0;
  std::int32_t DropWeight = 0;
  float ShowValue = 0;
  // Effect per rune level.
  float Value = 0;
  std::int32_t LevelMax = 0;
  std::int32_t CountMax = 0;
  std::int32_t ItemId = 0;
  std::int32_t Quality = 0;
  std::int32_t Kind = 0;
  core::List<std::int32_t> RefreshKind;

  static const TableSchema<RuneDefine>& Schema();
};
