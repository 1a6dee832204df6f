// The process-wide AudioManager of this test binary. It is a singleton, so every suite uses the
// one made here (never resetting the engine) and puts it back into a known state itself.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/audio_manager.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/console.h"

namespace Halvern::testing {

struct Clips {
  std::shared_ptr<engine::AudioClip> scene = std::make_shared<engine::AudioClip>("scene_theme", 30.0f);
  std::shared_ptr<engine::AudioClip> main = std::make_shared<engine::AudioClip>("main_theme", 120.0f);
  std::shared_ptr<engine::AudioClip> boss = std::make_shared<engine::AudioClip>("boss_theme", 90.0f);
  std::shared_ptr<engine::AudioClip> rainbow = std::make_shared<engine::AudioClip>("rainbow_theme", 60.0f);
  std::shared_ptr<engine::AudioClip> click = std::make_shared<engine::AudioClip>("click", 0.2f);
};

// What the manager looked like during its set-up: before and after the frame in which its tracks
// arrived, and what it wrote to the console.
struct SetUpRecord {
  std::shared_ptr<engine::AudioClip> bgmBeforeLoad;
  bool playingBeforeLoad = false;
  std::shared_ptr<engine::AudioClip> playerClipAfterLoad;
  bool playingAfterLoad = false;
  std::vector<engine::ConsoleLine> console;
};

struct SharedManager {
  AudioManager* manager = nullptr;
  Clips clips;
  SetUpRecord setUp;
  std::filesystem::path persistent;  // the persistent data folder of the run
};

// Made on first use as a scene would place it: the music player (looping the scene's clip) and
// the manager on one object, the effect player on another; the main and boss themes load, the
// rainbow reference names a track that does not exist. No settings file exists at that time.
SharedManager& Shared();

// Puts the manager back: rainbow theme set by hand, both switches on, main theme playing, no
// one-shots sounding, play logs empty, no settings file.
void ResetShared();

}  // namespace Halvern::testing
