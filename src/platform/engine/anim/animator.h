// Animator: plays named states (clips) of a fixed length on layer 0, in game time, each at its
// own speed. A state that does not loop raises onFinished (with its name) once when it reaches
// its end. Disabling the component pauses it; Rebind returns to the default state at time 0.
//
// CrossFade switches to a state at once and blends out of the previous one over the fade
// time (the blend is kept as data: FadingFrom and FadeLeft). CrossFadeQueued waits until the
// playing state has finished (a looping one never does) and then cross-fades; queued fades
// run in order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/event.h"
#include "platform/engine/component.h"

namespace engine {

struct AnimatorState {
  std::string name;
  float length = 1;
  bool loop = false;
  // Playback speed factor.
  float speed = 1;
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
  // Back to the default state at time 0; drops queued fades.
  void Rebind();
  bool HasState(const std::string& name) const { return Find(name) != nullptr; }
  // Starts the state from its beginning now, fading out of the current one over fadeLength
  // seconds; drops queued fades. An unknown name is a console warning and changes nothing.
  void CrossFade(const std::string& state, float fadeLength);
  // Cross-fades to the state once the playing state (and every fade queued before) has
  // finished. An unknown name is a console warning and queues nothing.
  void CrossFadeQueued(const std::string& state, float fadeLength);
  // The named state's playback speed; an unknown name changes nothing.
  void SetSpeed(const std::string& state, float speed);
  float Speed(const std::string& state) const;
  // Applies the pose of the current state at its current time at once (counted, so that a
  // caller can see it happened).
  void Sample() { ++samples_; }
  int Samples() const { return samples_; }
  const std::string& FadingFrom() const { return fadingFrom_; }
  float FadeLeft() const { return fadeLeft_; }
  std::size_t QueuedCount() const { return queue_.size(); }
  const std::string& CurrentState() const { return current_; }
  // Seconds into the current state.
  float StateTime() const { return time_; }
  // The length of the current state on the layer (0 without one).
  float CurrentStateLength(int layer = 0) const;

 protected:
  void OnCreate() override { Rebind(); }
  void Update() override;

 private:
  struct QueuedFade {
    std::string state;
    float fadeLength = 0;
  };

  const AnimatorState* Find(const std::string& name) const;
  AnimatorState* Find(const std::string& name);
  void StartFade(const std::string& state, float fadeLength);

  std::vector<QueuedFade> queue_;
  std::string fadingFrom_;
  float fadeLeft_ = 0;
  int samples_ = 0;
  std::string current_;
  float time_ = 0;
  bool finished_ = false;
};

}  // namespace engine
