// Animator: plays named states of a fixed length on layer 0, in game time. A state that does
// not loop raises onFinished (with its name) once when it reaches its end. Disabling the
// component pauses it; Rebind returns to the default state at time 0. The named clips with
// cross-fades of unit views build on this.
#pragma once

#include <string>
#include <vector>

#include "core/event.h"
#include "platform/engine/component.h"

namespace engine {

struct AnimatorState {
  std::string name;
  float length = 1;
  bool loop = false;
};

class Animator final : public Component {
  ENGINE_OBJECT_TYPE(Animator, Component, "Engine.Animator")

 public:
  std::vector<AnimatorState> states;
  std::string defaultState;
  core::Event<std::string> onFinished;

  // Plays the named state from its start (layer -1: any layer; only layer 0 exists). An
  // unknown name is a console warning and changes nothing.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  // Back to the default state at time 0.
  void Rebind();
  const std::string& CurrentState() const { return current_; }
  // Seconds into the current state.
  float StateTime() const { return time_; }
  // The length of the current state on the layer (0 without one).
  float CurrentStateLength(int layer = 0) const;

 protected:
  void OnCreate() override { Rebind(); }
  void Update() override;

 private:
  const AnimatorState* Find(const std::string& name) const;

  std::string current_;
  float time_ = 0;
  bool finished_ = false;
};

}  // namespace engine
