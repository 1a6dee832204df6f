// The content of one map cell. Map data may hold other values too; path search treats them as
// obstacles.
#pragma once

#include <cstdint>

enum class Brush : std::int32_t { Empty = 0, Obstacle = 1, DefaultPath = 3, Start = 8, End = 9 };
