// A colour with red, green, blue and alpha channels from 0 to 1: tints of units and effects.
#pragma once

namespace engine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
