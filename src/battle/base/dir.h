// Direction from one grid cell to a neighbour.
#pragma once

#include <cstdint>

enum class Dir : std::int32_t { Right = 0, Up = 1, Left = 2, Down = 3, Invalid = 4 };
