// Seedable uniform random numbers. Shared() is the engine's generator that game code draws from
// (seeded from the system at start; tests and replays seed it). Main thread.
//
// The generator is the standard 32-bit Mersenne Twister and the mappings below are our own, so
// a seed gives the same numbers on every platform and standard library.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  // Seeded from the system's random device.
  RandomSource();
  explicit RandomSource(std::uint32_t seed) : engine_(seed) {}

  static RandomSource& Shared();

  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // In [0, 1], both ends included (2^24 evenly spaced values).
  float Value();
  // In [min, max], both ends included; the bounds may come in either order.
  float Range(float min, float max);
  // In [min, max), without modulo bias; min when the range is empty (max <= min).
  int Range(int min, int max);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
