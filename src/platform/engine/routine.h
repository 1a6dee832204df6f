// Routines: long-running main-thread work written as C++20 coroutines.
//
//   engine::Routine Blink(Lamp* lamp) {
//     for (int i = 0; i < 3; ++i) {
//       lamp->Toggle();
//       co_await engine::WaitSeconds(0.5f);
//     }
//     co_await SceneManager::LoadScene("Main");   // any PendingOperation
//     co_await FadeOut(lamp);                     // another Routine, run as a nested step
//   }
//   host.StartRoutine(Blink(lamp));
//
// A Routine does nothing until a RoutineHost starts it (a component, or any other host); the
// first step runs at once inside StartRoutine, later steps run in the frame's routine phase
// (end-of-frame waits in the end-of-frame phase). Waits never finish in the step that began
// them: a wait for frames or seconds resumes on a later frame at the earliest. WaitUntil and
// waits for finished operations or routines continue at once when already satisfied.
//
// An exception that escapes a routine is written to the console as an error and ends that
// routine only; inside a nested routine it propagates to the awaiting routine first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class PendingOperation;
class RoutineHandle;
class RoutineWait;

namespace detail {
struct RoutineState;
}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting routine, for nested steps
    std::exception_ptr error;

    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }

  // Runs this routine inside the awaiting one; the awaiter continues when it ends.
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle_}; }

 private:
  friend class RoutineHost;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Release() { return std::exchange(handle_, {}); }

  Handle handle_;
};

// What a routine waits for. Made by the Wait* functions below; only usable with co_await
// inside a Routine.
class [[nodiscard]] RoutineWait {
 public:
  enum class Kind : std::uint8_t { Frame, Seconds, RealSeconds, EndOfFrame, Until, Operation, Routine };

  // Clock waits (the per-frame hot path) carry no payload and never finish at once.
  bool await_ready() { return payload_ != nullptr && PayloadReady(); }
  void await_suspend(Routine::Handle h);
  void await_resume() {
    if (payload_ != nullptr && payload_->error) RethrowError();
  }

  Kind GetKind() const { return kind_; }
  // For the kinds that depend on more than the clock (Until, Operation, Routine): whether the
  // condition holds now. Errors from a predicate are kept and rethrown inside the routine when
  // it resumes.
  bool ConditionHolds();

 private:
  friend RoutineWait WaitFrame();
  friend RoutineWait WaitSeconds(float);
  friend RoutineWait WaitRealSeconds(float);
  friend RoutineWait WaitEndOfFrame();
  friend RoutineWait WaitUntil(std::function<bool()>);
  friend RoutineWait WaitWhile(std::function<bool()>);
  friend RoutineWait WaitFor(std::shared_ptr<PendingOperation>);
  friend class RoutineHandle;

  struct Payload {
    std::function<bool()> predicate;
    bool until = true;  // Until/While: the predicate result that ends the wait
    std::shared_ptr<PendingOperation> operation;
    std::weak_ptr<detail::RoutineState> other;
    std::exception_ptr error;
  };

  explicit RoutineWait(Kind kind, float seconds = 0) : kind_(kind), seconds_(seconds) {}
  RoutineWait(Kind kind, std::unique_ptr<Payload> payload) : kind_(kind), payload_(std::move(payload)) {}
  bool PayloadReady();
  [[noreturn]] void RethrowError();

  Kind kind_;
  float seconds_ = 0;
  std::unique_ptr<Payload> payload_;
};

// One frame.
inline RoutineWait WaitFrame() { return RoutineWait(RoutineWait::Kind::Frame); }
// Game time (scaled by the time scale); at least one frame.
inline RoutineWait WaitSeconds(float seconds) { return RoutineWait(RoutineWait::Kind::Seconds, seconds); }
// Unscaled real time; at least one frame.
inline RoutineWait WaitRealSeconds(float seconds) { return RoutineWait(RoutineWait::Kind::RealSeconds, seconds); }
// The end-of-frame phase: after late updates, before deferred destruction.
inline RoutineWait WaitEndOfFrame() { return RoutineWait(RoutineWait::Kind::EndOfFrame); }
// Until the predicate holds (checked now, then once per frame in the routine phase).
RoutineWait WaitUntil(std::function<bool()> predicate);
RoutineWait WaitWhile(std::function<bool()> predicate);
// Until the operation is done (also `co_await op`). A null operation raises inside the routine.
RoutineWait WaitFor(std::shared_ptr<PendingOperation> operation);
inline RoutineWait operator co_await(std::shared_ptr<PendingOperation> operation) {
  return WaitFor(std::move(operation));
}

// Names one started routine. Empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  // Started and neither finished nor stopped.
  bool IsRunning() const;
  void Stop();
  // Waits until that routine has finished or was stopped (at once for an empty handle).
  RoutineWait operator co_await() const;

  bool operator==(const RoutineHandle& other) const { return !state_.owner_before(other.state_) && !other.state_.owner_before(state_); }

 private:
  friend class RoutineHost;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace engine
