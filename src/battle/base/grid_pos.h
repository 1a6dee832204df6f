// A map cell: column x and row y (rows run towards negative y). Compared by value; usable as a
// dictionary key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct GridPos {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr GridPos() = default;
  constexpr GridPos(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

  constexpr bool operator==(const GridPos&) const = default;

  // "(x, y)", as log lines show it.
  std::string ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

template <>
struct std::hash<GridPos> {
  std::size_t operator()(const GridPos& p) const noexcept {
    const auto bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
                      static_cast<std::uint32_t>(p.y);
    return std::hash<std::uint64_t>{}(bits);
  }
};
