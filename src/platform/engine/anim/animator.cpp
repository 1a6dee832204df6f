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

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorState* found = Find(state);
  if (found == nullptr || layer > 0) {
    ConsoleWrite(ConsoleType::Warning, "Animator on '" + Name() + "' has no state '" + state + "'");
    return;
  }
  current_ = state;
  time_ = normalizedTime * found->length;
  finished_ = false;
}

void Animator::Rebind() {
  current_ = Find(defaultState) != nullptr ? defaultState : std::string();
  time_ = 0;
  finished_ = false;
}

float Animator::CurrentStateLength(int layer) const {
  const AnimatorState* state = layer == 0 ? Find(current_) : nullptr;
  return state == nullptr ? 0.0f : state->length;
}

void Animator::Update() {
  const AnimatorState* state = Find(current_);
  if (state == nullptr || finished_) return;
  time_ += App::DeltaTime();
  if (state->loop || time_ < state->length) return;
  finished_ = true;
  onFinished.Raise(current_);
}

}  // namespace engine
