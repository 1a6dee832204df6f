// AudioManager: the process-wide owner of the music player (the audio player on its own scene
// object) and the effect player. It keeps the two switches of the options screen, loads the
// three music tracks (main theme, boss theme, rainbow-mode theme) and swaps between them when
// the battle and menu scripts ask:
//
//   TryPlayBgm("boss") plays the boss theme, any other name the rainbow theme, unless the
//   music player is already on it; TryStopBgm(name) returns to the main theme, but only when
//   the player is on the theme that name selects.
//
// The switches come from the stored audio settings (stored_switches/audio_settings.h) once,
// when the manager wakes; afterwards the scripts change them through IsBgmOn and IsSoundOn.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/singleton_behaviour.h"
#include "platform/engine/asset_reference.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/ref.h"

namespace Halvern {

class AudioManager final : public SingletonBehaviour<AudioManager> {
  ENGINE_OBJECT_TYPE(AudioManager, engine::Component, "Halvern.AudioManager")

 public:
  bool isBgmOn = true;
  bool isSoundOn = true;
  engine::AssetReference bgmAssetRef;
  engine::AssetReference bossBgmAssetRef;
  engine::AssetReference rainbowBgmAssetRef;
  std::shared_ptr<engine::AudioClip> bossBgm;
  std::shared_ptr<engine::AudioClip> rainbowBgm;
  std::shared_ptr<engine::AudioClip> bgm;
  engine::Ref<engine::AudioSource> bgmAudioSource;
  engine::Ref<engine::AudioSource> soundAudioSource;

  bool IsBgmOn() const { return isBgmOn; }
  // Stores the switch and enables or disables the music player; a re-enabled player resumes
  // its track when it plays on enable.
  void SetIsBgmOn(bool on);
  bool IsSoundOn() const { return isSoundOn; }
  void SetIsSoundOn(bool on) { isSoundOn = on; }

  void TryPlayBgm(const std::string& bgmName);
  void TryStopBgm(const std::string& bgmName);
  // Plays the clip once on the effect player, unless the clip is missing or sound is off.
  void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

  // Reads the stored audio settings and sets the switches from them; both on when there is no
  // file. An unreadable file writes one console error and leaves the switches as they are.
  // Done once when the manager wakes.
  void ReadSettings();

 protected:
  void OnAwake() override;

 private:
  const std::shared_ptr<engine::AudioClip>& Select(const std::string& bgmName) const;
  // Puts the music player on the clip and starts it (a disabled player starts when enabled).
  void SwitchTo(const std::shared_ptr<engine::AudioClip>& clip);
  void LoadTheme(const engine::AssetReference& ref, const char* failure,
                 std::function<void(AudioManager&, std::shared_ptr<engine::AudioClip>)> store);
};

}  // namespace Halvern
