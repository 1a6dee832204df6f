// Conversions to an integer type without undefined behaviour or silent wrap-around.
// From a float: truncates toward zero, maps NaN to 0 and clamps values beyond the integer's
// range (including infinities) to the nearest limit. From another integer type: clamps to the
// target's range.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace core {

template <std::integral Int, std::floating_point Float>
constexpr Int SaturatingCast(Float value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;
  // 2^digits is one past the largest value and exactly representable in every float type.
  Float upper = 1;
  for (int i = 0; i < Limits::digits; ++i) upper *= 2;
  if (value >= upper) return Limits::max();
  if constexpr (std::is_signed_v<Int>) {
    if (value <= -upper) return Limits::min();
  } else {
    if (value <= Float(-1)) return 0;
  }
  return static_cast<Int>(value);
}

template <std::integral Int, std::integral From>
constexpr Int SaturatingCast(From value) {
  using Limits = std::numeric_limits<Int>;
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  return static_cast<Int>(value);
}

}  // namespace core
