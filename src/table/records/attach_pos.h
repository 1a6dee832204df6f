// Where on a unit an effect model is attached.
// Stored as its number (wire type Enum); a number without an enumerator is kept as it is.
#pragma once

#include <cstdint>
#include <string_view>

#include "table/table_enum.h"

enum class AttachPos : std::int32_t {
  Head = 0,
  Foot = 1,
  Center = 2,
  Rotate = 3,
};

template <>
struct TableEnumTraits<AttachPos> {
  static constexpr std::string_view kTypeName = "AttachPos";
  static constexpr TableEnumName<AttachPos> kNames[] = {
      {AttachPos::Head, "Head"},
      {AttachPos::Foot, "Foot"},
      {AttachPos::Center, "Center"},
      {AttachPos::Rotate, "Rotate"},
  };
};
