// The attribute that a blessing raises.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class AttType : std::int32_t {
  Attack = 0,
  Crit = 1,
  CritValue = 2,
  CD = 3,
  Range = 4,
};

template <>
struct TableEnumTraits<AttType> {
  static constexpr std::string_view kTypeName = "AttType";
  static constexpr TableEnumName<AttType> kNames[] = {
      {AttType::Attack, "Attack"},
      {AttType::Crit, "Crit"},
      {AttType::CritValue, "CritValue"},
      {AttType::CD, "CD"},
      {AttType::Range, "Range"},
  };
};
