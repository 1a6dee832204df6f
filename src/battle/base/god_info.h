// One of the player's gods: a GodDefine id, its level, the levels of its three blessings (0 for
// one not acquired) and the skin ids owned.
#pragma once

#include <cstdint>

#include "core/list.h"

class GodInfo {
 public:
  std::int32_t id = 0;
  std::int32_t level = 0;
  core::List<std::int32_t> blessLevels;
  core::List<std::int32_t> skins;
};
