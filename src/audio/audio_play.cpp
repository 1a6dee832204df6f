/*
 * Passes the clip to the AudioManager and does nothing when Instance() returns null.
 */
#include "audio/audio_play.h"

#include "audio/audio_manager.h"

namespace Halvern {

void AudioPlay::PlayOneShot() {
  if (AudioManager* manager = AudioManager::Instance()) manager->PlayOneShot(clip);
}

void AudioPlay::PlayOneShot(bool v) {
  if (v) PlayOneShot();
}

}  // namespace Halvern
