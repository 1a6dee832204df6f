// The battle-wide bonus that finishing a challenge grants in later challenges.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class BuffType : std::int32_t {
  AllAttack = 0,
  AllCritValue = 1,
};

template <>
struct TableEnumTraits<BuffType> {
  static constexpr std::string_view kTypeName = "BuffType";
  static constexpr TableEnumName<BuffType> kNames[] = {
      {BuffType::AllAttack, "AllAttack"},
      {BuffType::AllCritValue, "AllCritValue"},
  };
};
