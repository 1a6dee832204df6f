#include "platform/engine/random_source.h"

#include <algorithm>

namespace engine {

RandomSource::RandomSource() : engine_(std::random_device{}()) {}

RandomSource& RandomSource::Shared() {
  static RandomSource shared;
  return shared;
}

float RandomSource::Value() {
  constexpr float kMax = 16777215.0f;  // 2^24 - 1: every value is exact in a float
  return static_cast<float>(engine_() >> 8) / kMax;
}

float RandomSource::Range(float min, float max) {
  float r = min + (max - min) * Value();
  // Rounding in the product may step just outside the bounds.
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Draws at or above the largest multiple of span would favour low results; draw again.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
