// Internal: the state of one started routine, shared by the scheduler, its host and handles.
#pragma once

#include <coroutine>

#include "platform/engine/routine.h"

namespace engine {
class RoutineHost;
}

namespace engine::detail {

struct RoutineState {
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // innermost nested routine: the one to resume
  RoutineWait* wait = nullptr;   // lives in the suspended coroutine frame
  RoutineHost* host = nullptr;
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
