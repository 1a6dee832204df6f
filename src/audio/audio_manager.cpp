/*
 * Drives one music player and one effect player. On waking, the manager finds the music player,
 * starts three track loads and then reads the stored switches; the loads report back through
 * callbacks that fill the clip fields. Later requests compare the player's current clip with the
 * one a name selects, so the player itself holds the state of what is on.
 */
#include "audio/audio_manager.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "audio/stored_switches/audio_settings.h"
#include "platform/engine/console.h"

namespace Halvern {

void AudioManager::SetIsBgmOn(bool on) {
  isBgmOn = on;
  if (engine::AudioSource* player = bgmAudioSource.Get()) player->SetEnabled(on);
}

const std::shared_ptr<engine::AudioClip>& AudioManager::Select(const std::string& bgmName) const {
  return bgmName == "boss" ? bossBgm : rainbowBgm;
}

void AudioManager::SwitchTo(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* player = bgmAudioSource.Get();
  if (player == nullptr) return;
  player->SetClip(clip);
  if (player->IsLive()) player->Play();
}

void AudioManager::TryPlayBgm(const std::string& bgmName) {
  engine::AudioSource* player = bgmAudioSource.Get();
  if (player == nullptr) return;
  const auto& clip = Select(bgmName);
  // Without this comparison, a repeated request would start the same track over.
  if (player->Clip() != clip) SwitchTo(clip);
}

void AudioManager::TryStopBgm(const std::string& bgmName) {
  engine::AudioSource* player = bgmAudioSource.Get();
  if (player == nullptr) return;
  // A stop for "boss" while the rainbow theme is on changes nothing, so a late stop cannot cut off
  // the other theme.
  if (player->Clip() == Select(bgmName)) SwitchTo(bgm);
}

void AudioManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip || !isSoundOn) return;
  if (engine::AudioSource* player = soundAudioSource.Get()) player->PlayOnce(clip);
}

void AudioManager::OnAwake() {
  bgmAudioSource = GetSceneObject()->GetComponent<engine::AudioSource>();
  if (engine::AudioSource* player = bgmAudioSource.Get()) {
    // The clip already on the player serves as the main theme until the load below replaces it.
    bgm = player->Clip();
  } else {
    engine::ConsoleWrite(engine::ConsoleType::Warning, "AudioManager has no audio player on its object: music stays silent");
  }
  LoadTheme(bossBgmAssetRef, "load boss bgm failed", [](AudioManager& m, auto clip) { m.bossBgm = std::move(clip); });
  LoadTheme(rainbowBgmAssetRef, "load rainbow bgm failed", [](AudioManager& m, auto clip) { m.rainbowBgm = std::move(clip); });
  LoadTheme(bgmAssetRef, "load bgm failed", [](AudioManager& m, auto clip) {
    m.bgm = std::move(clip);
    if (engine::AudioSource* player = m.bgmAudioSource.Get()) {
      player->SetClip(m.bgm);
      if (m.isBgmOn) player->Play();
    }
  });
  // Must follow the player look-up above, because SetIsBgmOn passes the switch on to that player.
  ReadSettings();
}

void AudioManager::LoadTheme(const engine::AssetReference& ref, const char* failure,
                             std::function<void(AudioManager&, std::shared_ptr<engine::AudioClip>)> store) {
  // The callback holds a Ref, as a plain this could dangle by the time the load completes. It also
  // keeps failure as a bare pointer, so callers must pass text that outlives the load, such as a
  // literal.
  engine::Ref<AudioManager> self(this);
  ref.Load<engine::AudioClip>()->OnCompleted([self, failure, store = std::move(store)](engine::PendingOperation& op) {
    AudioManager* manager = self.Get();
    if (manager == nullptr) return;  // destroyed while the track was loading
    if (!op.Succeeded()) {
      engine::ConsoleWrite(engine::ConsoleType::Error, failure);
      return;
    }
    store(*manager, static_cast<engine::AssetLoad<engine::AudioClip>&>(op).Result());
  });
}

void AudioManager::ReadSettings() {
  const std::string path = AudioSettings::FilePath();
  std::error_code ec;
  // A check that fails with an error also gives false, so it counts as no file.
  if (!std::filesystem::exists(path, ec)) {
    SetIsBgmOn(true);
    isSoundOn = true;
    return;
  }
  try {
    // Read returns both values or throws, so a bad file cannot change just one switch.
    const AudioSettings settings = AudioSettings::Read(path);
    SetIsBgmOn(settings.bgm);
    isSoundOn = settings.sound;
  } catch (const std::exception& e) {
    engine::ConsoleWrite(engine::ConsoleType::Error,
                         std::string("Audio settings in ") + path + " are unreadable (" + e.what() +
                             "); music and sound keep their switches");
  }
}

}  // namespace Halvern
