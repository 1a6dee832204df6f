/*
 * Keeps play state from timestamps instead of counting down each frame. Play stores a start time
 * and PlayOnce stores an end time; the queries compare these with App::RealFrameTime(). The main
 * clip and the one-shots are tracked apart, so Stop leaves one-shots running while OnDisabled ends
 * both.
 */
#include "platform/engine/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"

namespace engine {
namespace {

// NaN fails the comparison and so becomes 0.
float Clamp01(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }

// Scene files create players by name.
const bool kRegistered = (TypeRegistry::Register<AudioSource>(), true);

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again must not interrupt it, so playing_ is left alone.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
}

void AudioSource::SetVolume(float volume) { volume_ = Clamp01(volume); }

void AudioSource::Play() {
  if (!IsLive()) {
    ConsoleWrite(ConsoleType::Warning, "Can not play a disabled audio source ('" + Name() + "')");
    return;
  }
  if (!clip_) {
    playing_ = false;
    return;
  }
  playing_ = true;
  startTime_ = App::RealFrameTime();
  Record(clip_, volume_, false);
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    ConsoleWrite(ConsoleType::Warning, "PlayOnce on '" + Name() + "' was called without a clip");
    return;
  }
  if (!IsLive()) {
    ConsoleWrite(ConsoleType::Warning, "Can not play a disabled audio source ('" + Name() + "')");
    return;
  }
  const float now = App::RealFrameTime();
  // Ended one-shots are dropped only here and on disabling, which keeps the list from growing with
  // every sound played.
  std::erase_if(oneShotEnds_, [now](float end) { return end <= now; });
  oneShotEnds_.push_back(now + clip->Length());
  Record(clip, volume_ * Clamp01(volumeScale), true);
}

float AudioSource::Elapsed() const { return App::RealFrameTime() - startTime_; }

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) return false;
  // playing_ stays true after a non-looping clip runs out; the elapsed time is what ends it.
  return loop_ || Elapsed() < clip_->Length();
}

float AudioSource::Time() const {
  if (!IsPlaying()) return 0;
  const float elapsed = Elapsed();
  if (!loop_ || clip_->Length() <= 0) return elapsed;
  // A looping 4-second clip started 10 seconds ago is at 2. Zero-length clips returned above, as
  // fmod by 0 gives NaN.
  return std::fmod(elapsed, clip_->Length());
}

std::size_t AudioSource::OneShotsPlaying() const {
  const float now = App::RealFrameTime();
  return static_cast<std::size_t>(std::count_if(oneShotEnds_.begin(), oneShotEnds_.end(), [now](float end) { return end > now; }));
}

void AudioSource::OnEnabled() {
  if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisabled() {
  playing_ = false;
  oneShotEnds_.clear();
}

void AudioSource::Record(const std::shared_ptr<AudioClip>& clip, float volume, bool oneShot) {
  // Dropping the oldest entry first keeps the log at its capacity.
  if (playLog_.size() == kPlayLogCapacity) playLog_.pop_front();
  playLog_.push_back(PlayRecord{clip, volume, oneShot, App::RealFrameTime()});
}

}  // namespace engine
