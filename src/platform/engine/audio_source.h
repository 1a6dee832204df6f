// AudioSource: an audio player component. Nothing is rendered; the player keeps the state a real
// one would have, so that game code and tests can rely on it:
//
//  - Play() starts its clip from the beginning; the clip plays for its length (unscaled time),
//    or until Stop(), a change of clip, or the component being disabled or its object
//    deactivated; looping clips play until stopped. IsPlaying() tells the truth at any moment.
//  - PlayOnce(clip) plays a clip once beside the main clip, at the player's volume times a
//    scale; one-shots end with their clip or when the player is disabled, not on Stop().
//  - A disabled player cannot play: Play and PlayOnce then write a console warning and do
//    nothing. With PlayOnEnable (the default) the clip starts whenever the player becomes enabled.
//  - Every start is recorded in the play log (the most recent kPlayLogCapacity), for tests and
//    diagnostics.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"

namespace engine {

class AudioSource final : public Component {
  ENGINE_OBJECT_TYPE(AudioSource, Component, "Engine.AudioSource")

 public:
  struct PlayRecord {
    std::shared_ptr<AudioClip> clip;
    float volume;   // the effective volume when it started
    bool oneShot;   // PlayOnce rather than Play
    float time;     // App::RealFrameTime() when it started
  };

  static constexpr std::size_t kPlayLogCapacity = 256;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A different clip stops the main clip.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float Volume() const { return volume_; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetVolume(float volume);

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool playOnEnable) { playOnEnable_ = playOnEnable; }

  // Starts the clip from the beginning (restarts it when it is playing). Without a clip it does
  // nothing.
  void Play();
  // Stops the main clip.
  void Stop();
  // Plays a clip once at Volume() × volumeScale (scale clamped to [0, 1]).
  void PlayOnce(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

  // The main clip is playing.
  bool IsPlaying() const;
  // Seconds into the main clip (wrapped for a looping clip); 0 when it is not playing.
  float Time() const;
  // One-shots that have not ended yet.
  std::size_t OneShotsPlaying() const;

  const std::deque<PlayRecord>& PlayLog() const { return playLog_; }
  void ClearPlayLog() { playLog_.clear(); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Record(const std::shared_ptr<AudioClip>& clip, float volume, bool oneShot);
  float Elapsed() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnEnable_ = true;
  bool playing_ = false;
  float startTime_ = 0;
  std::vector<float> oneShotEnds_;  // unscaled times at which running one-shots end
  std::deque<PlayRecord> playLog_;
};

}  // namespace engine
