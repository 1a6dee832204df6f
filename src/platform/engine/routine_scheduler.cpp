#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/console.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/routine_host.h"

namespace engine {

// Lets the scheduler name a routine's owner; the naming hook is protected on the host.
class RoutineOwnerNames {
 public:
  static std::string Of(const RoutineHost* host) {
    return host != nullptr ? host->RoutineOwnerName() : std::string("a stopped host");
  }
};

}  // namespace engine

namespace engine::detail {
namespace {

void ReportError(const RoutineState& state, std::exception_ptr error) {
  std::string owner = RoutineOwnerNames::Of(state.host);
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ConsoleWrite(ConsoleType::Error, "Exception in routine of " + owner + ": " + e.what());
  } catch (...) {
    ConsoleWrite(ConsoleType::Error, "Unknown exception in routine of " + owner);
  }
}

}  // namespace

void RoutineScheduler::Step(RoutineState& state) {
  if (state.finished || !state.leaf) return;
  state.running = true;
  state.wait = nullptr;
  ++stepDepth_;
  state.leaf.resume();
  --stepDepth_;
  state.running = false;
  if (state.top.done()) {
    std::exception_ptr error = state.top.promise().error;
    state.Finish();
    if (error) ReportError(state, error);
  } else if (state.stopRequested) {
    state.Finish();
  }
}

void RoutineScheduler::RunRoutinePhase(const FrameClock& clock) {
  bool anyFinished = false;
  // Routines started during the phase are appended; they began their wait in this frame and
  // are not ready yet, so indexing past the original end is harmless.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i].get();
    if (s->finished) {
      anyFinished = true;
      continue;
    }
    if (s->wait == nullptr) continue;  // running (this phase started it from another routine)
    bool ready;
    switch (s->waitKind) {
      case RoutineWait::Kind::Frame:
        ready = clock.frameCount > s->waitStart;
        break;
      case RoutineWait::Kind::Seconds:
        ready = clock.frameCount > s->waitStart && clock.time >= s->waitTarget;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = clock.frameCount > s->waitStart && clock.RealTime() >= s->waitTarget;
        break;
      case RoutineWait::Kind::EndOfFrame:
        ready = false;
        break;
      case RoutineWait::Kind::Until:
        ready = clock.frameCount > s->waitStart && s->wait->ConditionHolds();
        break;
      default:
        ready = s->wait->ConditionHolds();
        break;
    }
    if (!ready) continue;
    Step(*s);
    anyFinished = anyFinished || s->finished;
  }
  if (anyFinished) std::erase_if(active_, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::RunEndOfFramePhase() {
  ++endOfFramePass_;
  // Waits begun during this pass join the next list and resume at the end of the next frame.
  auto waiting = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& s : waiting) {
    if (s->finished || s->wait == nullptr || s->waitKind != RoutineWait::Kind::EndOfFrame) continue;
    Step(*s);
  }
}

void RoutineScheduler::StopAll() {
  endOfFrame_.clear();
  auto all = std::move(active_);
  active_.clear();
  for (auto& s : all) s->Stop();
}

}  // namespace engine::detail
