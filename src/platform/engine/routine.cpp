/*
 * Implements how routines suspend, nest and resume. A nested routine shares its parent's
 * RoutineState and control passes directly between the two, with leaf naming the innermost one;
 * other waits record in that state what they are waiting for. RoutineHandle refers to the state
 * weakly, so holding a handle does not keep a routine alive.
 */
#include "platform/engine/routine.h"

#include <stdexcept>

#include "platform/engine/pending_operation.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/routine_state.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // The parent becomes the innermost routine again before it is resumed through the returned
    // handle.
    if (p.state != nullptr) p.state->leaf = p.continuation;
    return p.continuation;
  }
  // An outermost routine has no one to continue, so control returns to whoever resumed it.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineState* state = parent.promise().state;
  // Linked before the child starts, because the child's own waits read the state from its promise.
  child.promise().state = state;
  child.promise().continuation = parent;
  if (state != nullptr) state->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() const {
  // An exception is held in the child's promise until the parent resumes, and is then thrown at
  // the parent's co_await.
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Runs from await_ready, inside the awaiting routine, so an exception thrown here surfaces at its
// co_await without being stored first.
bool RoutineWait::PayloadReady() {
  switch (kind_) {
    case Kind::Until:
      return payload_->predicate() == payload_->until;
    case Kind::Operation:
      // Checked before the routine can suspend, which is why ConditionHolds can use the operation
      // without a null test.
      if (!payload_->operation) throw std::invalid_argument("a routine awaited a null operation");
      return payload_->operation->IsDone();
    default:
      return ConditionHolds();
  }
}

void RoutineWait::RethrowError() { std::rethrow_exception(std::exchange(payload_->error, {})); }

void RoutineWait::await_suspend(Routine::Handle h) {
  detail::RoutineState* state = h.promise().state;
  if (state == nullptr) return;
  const detail::FrameClock& clock = *state->clock;
  // The wait object lives in the coroutine frame for as long as the routine is suspended on it, so
  // a plain pointer is enough.
  state->wait = this;
  state->waitKind = kind_;
  state->waitStart = clock.frameCount;
  switch (kind_) {
    case Kind::Seconds:
      // An absolute time: a wait of 0.5 begun at 10.0 has the target 10.5.
      state->waitTarget = clock.time + seconds_;
      break;
    case Kind::RealSeconds:
      state->waitTarget = clock.RealTime() + seconds_;
      break;
    case Kind::EndOfFrame:
      // This kind counts end-of-frame passes, so the frame number stored above is replaced.
      state->waitStart = state->scheduler->EndOfFramePass();
      state->scheduler->AddEndOfFrameWaiter(state->shared_from_this());
      break;
    default:
      break;
  }
}

bool RoutineWait::ConditionHolds() {
  switch (kind_) {
    case Kind::Until:
      try {
        return payload_->predicate() == payload_->until;
      } catch (...) {
        payload_->error = std::current_exception();
        // Counts the wait as over, so that the routine can resume and await_resume can rethrow the
        // error there.
        return true;
      }
    case Kind::Operation:
      return payload_->operation->IsDone();
    case Kind::Routine: {
      auto other = payload_->other.lock();
      // A state that no longer exists counts as finished, which also covers an empty handle.
      return !other || other->finished;
    }
    default:
      return true;
  }
}

RoutineWait WaitUntil(std::function<bool()> predicate) {
  if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
  auto payload = std::make_unique<RoutineWait::Payload>();
  payload->predicate = std::move(predicate);
  return RoutineWait(RoutineWait::Kind::Until, std::move(payload));
}

RoutineWait WaitWhile(std::function<bool()> predicate) {
  RoutineWait w = WaitUntil(std::move(predicate));
  // The wait now ends when the predicate returns false: a result of true compared with until =
  // false means keep waiting.
  w.payload_->until = false;
  return w;
}

RoutineWait WaitFor(std::shared_ptr<PendingOperation> operation) {
  auto payload = std::make_unique<RoutineWait::Payload>();
  payload->operation = std::move(operation);
  return RoutineWait(RoutineWait::Kind::Operation, std::move(payload));
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void RoutineHandle::Stop() {
  // The locked pointer keeps the state alive until Stop returns.
  if (auto s = state_.lock()) s->Stop();
}

RoutineWait RoutineHandle::operator co_await() const {
  auto payload = std::make_unique<RoutineWait::Payload>();
  payload->other = state_;
  return RoutineWait(RoutineWait::Kind::Routine, std::move(payload));
}

}  // namespace engine
