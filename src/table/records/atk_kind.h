// The attack kind of a god.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class AtkKind : std::int32_t {
  All = 0,
  Closer = 1,
  Ranger = 2,
  Mage = 3,
};

template <>
struct TableEnumTraits<AtkKind> {
  static constexpr std::string_view kTypeName = "AtkKind";
  static constexpr TableEnumName<AtkKind> kNames[] = {
      {AtkKind::All, "All"},
      {AtkKind::Closer, "Closer"},
      {AtkKind::Ranger, "Ranger"},
      {AtkKind::Mage, "Mage"},
  };
};
