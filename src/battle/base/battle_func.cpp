#include "battle/base/battle_func.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/saturate.h"

GridPos BattleFunc::GetGridPos(float fx, float fy) {
  return {core::SaturatingCast<std::int32_t>(std::floor(fx + 0.5f)),
          core::SaturatingCast<std::int32_t>(std::floor(fy + 0.5f))};
}

GridPos BattleFunc::Address2GridPos(std::int32_t address) {
  return {address / -100, address % 100};
}

std::int32_t BattleFunc::GridPos2Address(GridPos gridPos) {
  const std::int64_t address = static_cast<std::int64_t>(gridPos.y) - 100 * static_cast<std::int64_t>(gridPos.x);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(address));
}

engine::Color BattleFunc::ToColor(std::string_view strColor) {
  std::uint32_t value = 0;
  const char* end = strColor.data() + strColor.size();
  const auto [stop, error] = std::from_chars(strColor.data(), end, value, 16);
  if (strColor.size() != 8 || error != std::errc() || stop != end) {
    throw std::invalid_argument("ToColor: \"" + std::string(strColor) + "\" is not eight hexadecimal digits RRGGBBAA");
  }
  const auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xff) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

Dir BattleFunc::GetDir(GridPos from, GridPos to) {
  if (from == to) return Dir::Invalid;
  if (from.x == to.x) return from.y < to.y ? Dir::Up : Dir::Down;
  return from.x < to.x ? Dir::Right : Dir::Left;
}
