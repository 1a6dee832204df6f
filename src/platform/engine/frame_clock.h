// Frame counter and the three clocks of the frame loop: scaled game time, unscaled time and real
// time since start. Real time is either the wall clock (paced runs) or virtual: the sum of the
// unscaled frame times, so tests and the script runner are exact and independent of the machine.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine::detail {

struct FrameClock {
  using SteadyClock = std::chrono::steady_clock;

  std::int64_t frameCount = 0;
  float deltaTime = 0;
  float realDeltaTime = 0;
  float timeScale = 1;
  double time = 0;
  double realFrameTime = 0;
  bool wallClock = false;
  SteadyClock::time_point start = SteadyClock::now();

  void BeginFrame(float dt) {
    ++frameCount;
    realDeltaTime = dt;
    deltaTime = dt * timeScale;
    time += deltaTime;
    realFrameTime += dt;
  }

  double RealTime() const {
    if (!wallClock) return realFrameTime;
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
  }
};

}  // namespace engine::detail
