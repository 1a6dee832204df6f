// The one random source of a battle: every draw the simulation makes (bonus-monster swaps and
// timers, critical hits, skill chances) comes from here, so that the same set-up, seed and
// commands give the same battle step for step in every build. The generator is the engine's
// Mersenne Twister with its own platform-independent mappings.
#pragma once

#include <cstdint>

#include "platform/engine/random_source.h"

class BattleRandom {
 public:
  explicit BattleRandom(std::uint32_t seed_ = 0) : seed(seed_), source_(seed_) {}

  // Starts the sequence again from a seed.
  void Seed(std::uint32_t seed_) {
    seed = seed_;
    draws = 0;
    source_.Seed(seed_);
  }
  // In [0, 1], both ends included.
  float Value() {
    ++draws;
    return source_.Value();
  }
  // In [min, max), min when the range is empty.
  std::int32_t Range(std::int32_t min, std::int32_t max) {
    ++draws;
    return source_.Range(min, max);
  }
  // In [min, max], both ends included.
  float Range(float min, float max) {
    ++draws;
    return source_.Range(min, max);
  }

  // The seed of the current sequence and the draws taken from it, for replays and diagnostics.
  std::uint32_t seed = 0;
  std::uint64_t draws = 0;

 private:
  engine::RandomSource source_;
};
