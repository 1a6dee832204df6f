// What adding a buff does when a buff of the same group is already on the unit.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class AddRule : std::int32_t {
  Replace = 0,
  Overlay = 1,
  ResetTime = 2,
};

template <>
struct TableEnumTraits<AddRule> {
  static constexpr std::string_view kTypeName = "AddRule";
  static constexpr TableEnumName<AddRule> kNames[] = {
      {AddRule::Replace, "Replace"},
      {AddRule::Overlay, "Overlay"},
      {AddRule::ResetTime, "ResetTime"},
  };
};
