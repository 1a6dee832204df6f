// One of the player's runes: a RuneDefine id and its level.
#pragma once

#include <cstdint>

class Rune {
 public:
  Rune() = default;
  Rune(std::int32_t id_, std::int32_t level_) : id(id_), level(level_) {}

  std::int32_t id = 0;
  std::int32_t level = 0;
};
