#pragma once

#include <cstdint>

// Run while a wave is being played; a new battle, a won or a lost one is in Stop.
enum class BattleState : std::int32_t { Run = 0, Stop = 1 };
