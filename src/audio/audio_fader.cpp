/*
 * Finds the player on creation, zeroes the clock on enabling, and sets the volume from the elapsed
 * time in each Update until Finish ends the fade.
 */
#include "audio/audio_fader.h"

#include <algorithm>

#include "platform/engine/app.h"
#include "platform/engine/scene_object.h"

namespace Halvern {

void AudioFader::OnCreate() { AudioSource = GetSceneObject()->GetComponent<engine::AudioSource>(); }

void AudioFader::OnEnabled() { elapsedTime_ = 0; }

void AudioFader::Update() {
  engine::AudioSource* player = AudioSource.Get();
  if (player == nullptr) return;
  // Also catches NaN: a fade without a positive length has nothing to interpolate over.
  if (!(Duration > 0)) {
    player->SetVolume(TargetVolume);
    Finish();
    return;
  }
  if (!player->IsPlaying()) player->Play();
  elapsedTime_ += engine::App::DeltaTime();
  const float t = std::clamp(elapsedTime_ / Duration, 0.0f, 1.0f);
  // From 1 to 0 over 2 seconds, 0.5 seconds gives t = 0.25 and volume 0.75; the clamp keeps a long
  // last frame from overshooting the target.
  player->SetVolume(InitialVolume + (TargetVolume - InitialVolume) * t);
  if (elapsedTime_ > Duration) Finish();
}

void AudioFader::Finish() {
  if (engine::AudioSource* player = AudioSource.Get()) player->Stop();
  SetEnabled(false);
}

}  // namespace Halvern
