#pragma once

#include <cstdint>

// Flag values; a tower whose configured kind is neither 1 nor 2 is Magic.
enum class TowerKind : std::int32_t { Melee = 1, Range = 2, Magic = 4 };
