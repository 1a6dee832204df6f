// The bonus-monster timer of the player, shared by reference between the scripts and the battle.
// Times are in seconds of server time.
#pragma once

#include <cstdint>

class Rainbow {
 public:
  bool unlocked = false;
  std::int32_t lastTime = 0;
  std::int32_t nextTime = 0;
};
