// How a unit moves. Declared with the tables; no column uses it.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class MoveType : std::int32_t {
  Ground = 0,
  Fly = 1,
};

template <>
struct TableEnumTraits<MoveType> {
  static constexpr std::string_view kTypeName = "MoveType";
  static constexpr TableEnumName<MoveType> kNames[] = {
      {MoveType::Ground, "Ground"},
      {MoveType::Fly, "Fly"},
  };
};
