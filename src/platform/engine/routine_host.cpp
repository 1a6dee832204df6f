/*
 * Starts routines on behalf of an owner and keeps a shared reference to each one's state, so that
 * they can be stopped or counted later. StartRoutine checks the routine and the host, builds the
 * state, registers it with the world's scheduler and runs the first step before returning. Later
 * steps come from the scheduler, which holds its own reference to the same state.
 */
#include "platform/engine/routine_host.h"

#include <algorithm>

#include "platform/engine/console.h"
#include "platform/engine/routine_state.h"
#include "platform/engine/world.h"

namespace engine {

RoutineHost::~RoutineHost() {
  // A routine in the middle of a step can outlive this host; clearing the pointer keeps error
  // reporting from calling into a destroyed host.
  for (auto& s : routines_) s->host = nullptr;
  StopAllRoutines();
}

RoutineHandle RoutineHost::StartRoutine(Routine routine) {
  if (!routine.Valid()) {
    ConsoleWrite(ConsoleType::Error, "StartRoutine on " + RoutineOwnerName() + ": the routine is empty");
    return {};
  }
  std::string why;
  if (!CanStartRoutines(why)) {
    ConsoleWrite(ConsoleType::Error, "Routine couldn't be started on " + RoutineOwnerName() + ": " + why);
    return {};
  }
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
  auto state = std::make_shared<detail::RoutineState>();
  state->top = routine.Release();
  state->top.promise().state = state.get();
  state->leaf = state->top;
  state->host = this;
  detail::World& world = detail::World::Get();
  state->clock = &world.clock;
  state->scheduler = &world.routines;
  routines_.push_back(state);
  world.routines.Add(state);
  world.routines.Step(*state);
  return RoutineHandle(state);
}

void RoutineHost::StopRoutine(const RoutineHandle& handle) {
  auto target = handle.state_.lock();
  if (!target) return;
  for (auto& s : routines_) {
    if (s == target) {
      // Return right after this: Stop can run frame destructors that change routines_ and
      // invalidate the loop.
      s->Stop();
      return;
    }
  }
}

void RoutineHost::StopAllRoutines() {
  // Stopping destroys coroutine frames, whose destructors may start or stop routines here.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& s : routines) {
    s->Stop();
    if (!s->finished) routines_.push_back(s);  // running now; finishes after its step
  }
}

// Finished states stay listed until the next start or StopAllRoutines, so they are filtered out
// here.
std::size_t RoutineHost::RunningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

bool RoutineHost::CanStartRoutines(std::string&) const { return true; }

std::string RoutineHost::RoutineOwnerName() const { return "routine host"; }

}  // namespace engine
