// Internal: resumes suspended routines in the frame's routine phase and end-of-frame phase.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/routine_state.h"

namespace engine::detail {

struct FrameClock;

class RoutineScheduler {
 public:
  void Add(std::shared_ptr<RoutineState> state) { active_.push_back(std::move(state)); }
  void AddEndOfFrameWaiter(std::shared_ptr<RoutineState> state) { endOfFrame_.push_back(std::move(state)); }

  // Resumes every routine whose wait (other than end-of-frame) is over, each at most once.
  void RunRoutinePhase(const FrameClock& clock);
  // Resumes the routines waiting for the end of the frame.
  void RunEndOfFramePhase();
  std::int64_t EndOfFramePass() const { return endOfFramePass_; }

  void StopAll();
  // A routine step is running (possibly nested in another).
  bool InStep() const { return stepDepth_ > 0; }

  // Runs one step of the routine; reports an escaping exception and finishes it when it ends.
  void Step(RoutineState& state);

 private:
  std::vector<std::shared_ptr<RoutineState>> active_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
  std::int64_t endOfFramePass_ = 0;
  int stepDepth_ = 0;
};

}  // namespace engine::detail
