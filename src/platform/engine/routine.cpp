#include "platform/engine/routine.h"

#include <stdexcept>

#include "platform/engine/async_operation.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/routine_state.h"
#include "platform/engine/world.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state != nullptr) p.state->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineState* state = parent.promise().state;
  child.promise().state = state;
  child.promise().continuation = parent;
  if (state != nullptr) state->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() const {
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

bool RoutineWait::await_ready() {
  switch (kind_) {
    case Kind::Until:
      return predicate_() == until_;
    case Kind::Operation:
      if (!operation_) throw std::invalid_argument("a routine awaited a null operation");
      return operation_->IsDone();
    case Kind::Routine: {
      auto other = other_.lock();
      return !other || other->finished;
    }
    default:
      return false;
  }
}

void RoutineWait::await_suspend(Routine::Handle h) {
  detail::World& world = detail::World::Get();
  const detail::FrameClock& clock = world.clock;
  start_ = kind_ == Kind::EndOfFrame ? world.routines.EndOfFramePass() : clock.frameCount;
  if (kind_ == Kind::Seconds) target_ = clock.time + seconds_;
  if (kind_ == Kind::RealSeconds) target_ = clock.Realtime() + seconds_;
  if (h.promise().state != nullptr) h.promise().state->wait = this;
}

void RoutineWait::await_resume() {
  if (error_) std::rethrow_exception(std::exchange(error_, {}));
}

bool RoutineWait::Ready(const detail::FrameClock& clock, std::int64_t endOfFramePass) {
  switch (kind_) {
    case Kind::Frame:
      return clock.frameCount > start_;
    case Kind::Seconds:
      return clock.frameCount > start_ && clock.time >= target_;
    case Kind::RealSeconds:
      return clock.frameCount > start_ && clock.Realtime() >= target_;
    case Kind::EndOfFrame:
      return endOfFramePass > start_;
    case Kind::Until:
      if (clock.frameCount <= start_) return false;
      try {
        return predicate_() == until_;
      } catch (...) {
        error_ = std::current_exception();
        return true;
      }
    case Kind::Operation:
      return operation_->IsDone();
    case Kind::Routine: {
      auto other = other_.lock();
      return !other || other->finished;
    }
  }
  return true;
}

RoutineWait WaitFrame() { return RoutineWait(RoutineWait::Kind::Frame); }

RoutineWait WaitSeconds(float seconds) {
  RoutineWait w(RoutineWait::Kind::Seconds);
  w.seconds_ = seconds;
  return w;
}

RoutineWait WaitRealSeconds(float seconds) {
  RoutineWait w(RoutineWait::Kind::RealSeconds);
  w.seconds_ = seconds;
  return w;
}

RoutineWait WaitEndOfFrame() { return RoutineWait(RoutineWait::Kind::EndOfFrame); }

RoutineWait WaitUntil(std::function<bool()> predicate) {
  if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
  RoutineWait w(RoutineWait::Kind::Until);
  w.predicate_ = std::move(predicate);
  return w;
}

RoutineWait WaitWhile(std::function<bool()> predicate) {
  RoutineWait w = WaitUntil(std::move(predicate));
  w.until_ = false;
  return w;
}

RoutineWait WaitFor(std::shared_ptr<AsyncOperation> operation) {
  RoutineWait w(RoutineWait::Kind::Operation);
  w.operation_ = std::move(operation);
  return w;
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->Stop();
}

RoutineWait RoutineHandle::operator co_await() const {
  RoutineWait w(RoutineWait::Kind::Routine);
  w.other_ = state_;
  return w;
}

}  // namespace engine
