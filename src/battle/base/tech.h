// One of the player's techs: a TechDefine type and its level.
#pragma once

#include <cstdint>

class Tech {
 public:
  Tech() = default;
  Tech(std::int32_t type_, std::int32_t level_) : type(type_), level(level_) {}

  std::int32_t type = 0;
  std::int32_t level = 0;
};
