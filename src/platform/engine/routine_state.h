// Internal: the state of one started routine, shared by the scheduler, its host and handles.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>

#include "platform/engine/routine.h"

namespace engine {
class RoutineHost;
}

namespace engine::detail {

struct FrameClock;
class RoutineScheduler;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // innermost nested routine: the one to resume
  // The current wait, set while suspended (null while running). The awaiter lives in the
  // suspended coroutine frame; the clock-based part is copied here so the per-frame check
  // touches only this state.
  RoutineWait* wait = nullptr;
  RoutineWait::Kind waitKind = RoutineWait::Kind::Frame;
  std::int64_t waitStart = 0;  // frame (end-of-frame pass for EndOfFrame) in which the wait began
  double waitTarget = 0;       // clock reading that ends a Seconds or RealSeconds wait
  RoutineHost* host = nullptr;
  const FrameClock* clock = nullptr;      // the world's clock and scheduler, fixed at start
  RoutineScheduler* scheduler = nullptr;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState() { DestroyFrames(); }

  // Ends the routine now, or right after its current step when it is running.
  void Stop() {
    if (finished) return;
    if (running) {
      stopRequested = true;
    } else {
      Finish();
    }
  }

  void Finish() {
    finished = true;
    wait = nullptr;
    DestroyFrames();
  }

 private:
  // Destroying the outermost frame destroys the nested ones it awaits.
  void DestroyFrames() {
    if (top) std::exchange(top, {}).destroy();
    leaf = {};
  }
};

}  // namespace engine::detail
