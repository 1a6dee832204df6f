// AudioPlay: lets a button or a toggle play a sound effect through the AudioManager (and so
// obey the sound switch).
#pragma once

#include <memory>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"

namespace Halvern {

class AudioPlay final : public engine::Component {
  ENGINE_OBJECT_TYPE(AudioPlay, engine::Component, "Halvern.AudioPlay")

 public:
  std::shared_ptr<engine::AudioClip> clip;

  void PlayOneShot();
  // Plays only when v is set: toggles sound when switched on, not when switched off.
  void PlayOneShot(bool v);
};

}  // namespace Halvern
