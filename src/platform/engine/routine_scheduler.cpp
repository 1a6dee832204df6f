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
  state.leaf.resume();
  state.running = false;
  if (state.top.done()) {
    std::exception_ptr error = state.top.promise().error;
    state.Finish();
    if (error) ReportError(state, error);
  } else if (state.stopRequested) {
    state.Finish();
  }
}

void RoutineScheduler::RunPhase(const FrameClock& clock, bool endOfFrame) {
  bool anyFinished = false;
  // Routines started during the phase are appended; they began their wait in this frame and
  // are not ready yet, so indexing past the original end is harmless.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    RoutineState* s = active_[i].get();
    if (s->finished) {
      anyFinished = true;
      continue;
    }
    RoutineWait* wait = s->wait;
    if (wait == nullptr) continue;
    if ((wait->GetKind() == RoutineWait::Kind::EndOfFrame) != endOfFrame) continue;
    if (!wait->Ready(clock, endOfFramePass_)) continue;
    Step(*s);
    anyFinished = anyFinished || s->finished;
  }
  if (anyFinished) std::erase_if(active_, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::RunRoutinePhase(const FrameClock& clock) { RunPhase(clock, false); }

void RoutineScheduler::RunEndOfFramePhase(const FrameClock& clock) {
  ++endOfFramePass_;
  RunPhase(clock, true);
}

void RoutineScheduler::StopAll() {
  auto all = std::move(active_);
  active_.clear();
  for (auto& s : all) s->Stop();
}

}  // namespace engine::detail
