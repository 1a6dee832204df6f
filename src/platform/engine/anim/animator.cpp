/*
 * Advances one current state in game time and hands over to queued fades when it ends. Starting a
 * state only sets its name, clock and finished flag; Update then moves the clock, counts the fade
 * down and raises onFinished. States are looked up by name each time, so a name that matches
 * nothing leaves the animator idle.
 */
#include "platform/engine/anim/animator.h"

#include "platform/engine/app.h"
#include "platform/engine/console.h"

namespace engine {

const AnimatorState* Animator::Find(const std::string& name) const {
  for (const AnimatorState& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

AnimatorState* Animator::Find(const std::string& name) {
  for (AnimatorState& state : states) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorState* found = Find(state);
  if (found == nullptr || layer > 0) {
    ConsoleWrite(ConsoleType::Warning, "Animator on '" + Name() + "' has no state '" + state + "'");
    return;
  }
  current_ = state;
  // normalizedTime is a fraction of the clip: 0.5 with a length of 2 starts at 1 second. Queued
  // fades and a running blend are left as they are.
  time_ = normalizedTime * found->length;
  finished_ = false;
}

void Animator::Rebind() {
  // Without a matching default the name becomes empty, and Update then has no state to advance.
  current_ = Find(defaultState) != nullptr ? defaultState : std::string();
  time_ = 0;
  finished_ = false;
  queue_.clear();
  fadingFrom_.clear();
  fadeLeft_ = 0;
}

void Animator::StartFade(const std::string& state, float fadeLength) {
  fadingFrom_ = current_;
  fadeLeft_ = fadeLength > 0 ? fadeLength : 0;
  current_ = state;
  time_ = 0;
  finished_ = false;
}

void Animator::CrossFade(const std::string& state, float fadeLength) {
  if (Find(state) == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "Animator on '" + Name() + "' has no state '" + state + "'");
    return;
  }
  queue_.clear();
  StartFade(state, fadeLength);
}

void Animator::CrossFadeQueued(const std::string& state, float fadeLength) {
  if (Find(state) == nullptr) {
    ConsoleWrite(ConsoleType::Warning, "Animator on '" + Name() + "' has no state '" + state + "'");
    return;
  }
  queue_.push_back({state, fadeLength});
}

void Animator::SetSpeed(const std::string& state, float speed) {
  if (AnimatorState* found = Find(state)) found->speed = speed;
}

float Animator::Speed(const std::string& state) const {
  const AnimatorState* found = Find(state);
  return found != nullptr ? found->speed : 0.0f;
}

float Animator::CurrentStateLength(int layer) const {
  const AnimatorState* state = layer == 0 ? Find(current_) : nullptr;
  return state == nullptr ? 0.0f : state->length;
}

void Animator::Update() {
  const float dt = App::DeltaTime();
  // Runs before the early return below, so a blend still ends after its state has finished. It
  // counts plain dt, not scaled by the state's speed.
  fadeLeft_ = fadeLeft_ > dt ? fadeLeft_ - dt : 0;
  if (fadeLeft_ == 0) fadingFrom_.clear();
  const AnimatorState* state = Find(current_);
  if (state == nullptr || finished_) return;
  time_ += dt * state->speed;
  if (state->loop || time_ < state->length) return;
  finished_ = true;
  // StartFade overwrites current_, so the name is copied first. It also clears finished_, which
  // lets the queued state play. Raising comes last, so a handler that calls Play or CrossFade
  // overrides the queued state.
  const std::string ended = current_;
  if (!queue_.empty()) {
    const QueuedFade next = queue_.front();
    queue_.erase(queue_.begin());
    StartFade(next.state, next.fadeLength);
  }
  onFinished.Raise(ended);
}

}  // namespace engine
