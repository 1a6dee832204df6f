// AudioFader: fades an audio player's volume once, from InitialVolume to TargetVolume over
// Duration seconds of game time, then stops the player and disables itself. Enabling it again
// (or calling OnEnabled from a script) starts the fade over. A Duration of 0 or less finishes at
// once: the volume jumps to the target and the player stops.
#pragma once

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace Halvern {

class AudioFader final : public engine::Component {
  ENGINE_OBJECT_TYPE(AudioFader, engine::Component, "Halvern.AudioFader")

 public:
  // Replaced by the player on this component's own object when the component wakes.
  engine::Ref<engine::AudioSource> AudioSource;
  float InitialVolume = 1;
  float TargetVolume = 0;
  float Duration = 1;

  float ElapsedTime() const { return elapsedTime_; }

  // Restarts the fade.
  void OnEnabled() override;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  void Finish();

  float elapsedTime_ = 0;
};

}  // namespace Halvern
