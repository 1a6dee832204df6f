#pragma once

#include <cstdint>

// There is no value 0.
enum class BattleMode : std::int32_t { Pve = 1, Challenge = 2 };
