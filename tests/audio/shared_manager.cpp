/*
 * Builds the one AudioManager that the audio suites share and puts it back into a known state
 * between tests. Shared() does the work on its first call and keeps the result in a static;
 * ResetShared() goes through it, so either may be called first. The persistent folder and the
 * tracks are in place before the manager's object becomes active.
 */
#include "shared_manager.h"

#include <unistd.h>

#include <string>

#include "audio/stored_switches/audio_settings.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_object.h"

namespace Halvern::testing {
namespace {

// Removes the run's persistent folder when the binary exits.
struct Cleanup {
  std::filesystem::path folder;
  ~Cleanup() {
    // The error_code overload keeps a failed removal from throwing out of a destructor at exit.
    // The folder is empty until Shared() has named it.
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

SharedManager& Shared() {
  static SharedManager shared;
  static Cleanup cleanup;
  if (shared.manager != nullptr) return shared;

  // The process id keeps test binaries that run side by side out of each other's folder.
  shared.persistent = std::filesystem::temp_directory_path() / ("rm-audio-" + std::to_string(::getpid()));
  cleanup.folder = shared.persistent;
  std::filesystem::create_directories(shared.persistent);
  engine::Paths::SetPersistentFolder(shared.persistent.string());
  engine::AssetStore::Add("Audio/Main", shared.clips.main);
  engine::AssetStore::Add("Audio/Boss", shared.clips.boss);

  // Capturing starts before the manager is made and activated, so messages from its set-up reach
  // setUp.console.
  engine::ConsoleCapture console;
  engine::SceneObject* effects = engine::SceneObject::Create("Effects");
  engine::SceneObject* object = engine::SceneObject::Create("Audio");
  object->SetActive(false);
  auto* player = object->AddComponent<engine::AudioSource>();
  player->SetClip(shared.clips.scene);
  player->SetLoop(true);
  AudioManager* manager = object->AddComponent<AudioManager>();
  manager->bgmAssetRef.key = "Audio/Main";
  manager->bossBgmAssetRef.key = "Audio/Boss";
  manager->rainbowBgmAssetRef.key = "Audio/NoSuchTrack";
  manager->soundAudioSource = effects->AddComponent<engine::AudioSource>();
  object->SetActive(true);
  shared.manager = manager;

  shared.setUp.bgmBeforeLoad = manager->bgm;
  shared.setUp.playingBeforeLoad = player->IsPlaying();
  engine::App::Frame(0.016f);
  shared.setUp.playerClipAfterLoad = player->Clip();
  shared.setUp.playingAfterLoad = player->IsPlaying();
  shared.setUp.console = console.Lines();
  return shared;
}

void ResetShared() {
  SharedManager& shared = Shared();
  std::filesystem::remove_all(shared.persistent / AudioSettings::kFolder);
  AudioManager& manager = *shared.manager;
  manager.rainbowBgm = shared.clips.rainbow;
  // Comes before Play below, because switching the music off disables the player.
  manager.SetIsBgmOn(true);
  manager.SetIsSoundOn(true);
  manager.bgmAudioSource->SetClip(shared.clips.main);
  manager.bgmAudioSource->Play();
  manager.bgmAudioSource->ClearPlayLog();
  manager.soundAudioSource->SetEnabled(false);  // ends one-shots still sounding
  manager.soundAudioSource->SetEnabled(true);
  manager.soundAudioSource->ClearPlayLog();
}

}  // namespace Halvern::testing
