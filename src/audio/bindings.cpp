/*
 * Describes the audio types to the script registry and adds the components to the engine's type
 * registry. One helper covers the engine's assets, clips, references and players, the other the
 * three components that use them. Most entries bind a C++ member directly; lambdas step in where
 * an argument is optional or a result has to be converted. The registrations only describe the
 * types: no manager, player or clip is created while they run.
 */
#include "audio/bindings.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/lua/asset_json.h"
#include "audio/audio_fader.h"
#include "audio/audio_manager.h"
#include "audio/audio_play.h"
#include "platform/engine/asset_reference.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/lua/binding.h"

namespace Halvern {
namespace {

using engine::lua::Registry;
using engine::lua::Select;

void RegisterEngineAudio(Registry& registry) {
  registry.Class<engine::Asset>("Engine.Asset")
      .Property("Name", [](const engine::Asset& asset) { return asset.Name(); })
      .Property("TypeName", [](const engine::Asset& asset) { return asset.TypeName(); });

  // AudioClip names Asset as its base, and Asset is registered just above. A script may leave out
  // the last two constructor arguments: channels then becomes 2 and frequency 44100.
  registry.Class<engine::AudioClip>("Engine.AudioClip")
      .Base<engine::Asset>()
      .Constructor([](std::string name, float length, std::optional<int> channels, std::optional<int> frequency) {
        return std::make_shared<engine::AudioClip>(std::move(name), length, channels.value_or(2),
                                                   frequency.value_or(44100));
      })
      .Property("Length", &engine::AudioClip::Length)
      .Property("Channels", &engine::AudioClip::Channels)
      .Property("Frequency", &engine::AudioClip::Frequency);

  registry.Value<engine::AssetReference>("Engine.AssetReference")
      .Constructor([](std::optional<std::string> key) { return engine::AssetReference{key.value_or("")}; })
      .Field("key", &engine::AssetReference::key)
      .Property("HasKey", &engine::AssetReference::HasKey);

  // The fields are bound with ReadOnly because a record tells what has been played; scripts get
  // these records through the PlayLog property below.
  registry.Value<engine::AudioSource::PlayRecord>("Engine.AudioPlayRecord")
      .ReadOnly("clip", &engine::AudioSource::PlayRecord::clip)
      .ReadOnly("volume", &engine::AudioSource::PlayRecord::volume)
      .ReadOnly("oneShot", &engine::AudioSource::PlayRecord::oneShot)
      .ReadOnly("time", &engine::AudioSource::PlayRecord::time);

  // Properties given one function, such as IsPlaying and Time, have no setter; a script influences
  // them through methods such as Play and Stop.
  registry.Class<engine::AudioSource>("Engine.AudioSource")
      .Base<engine::Component>()
      .Property("Clip", &engine::AudioSource::Clip, &engine::AudioSource::SetClip)
      .Property("Volume", &engine::AudioSource::Volume, &engine::AudioSource::SetVolume)
      .Property("Loop", &engine::AudioSource::Loop, &engine::AudioSource::SetLoop)
      .Property("PlayOnEnable", &engine::AudioSource::PlayOnEnable, &engine::AudioSource::SetPlayOnEnable)
      .Property("IsPlaying", &engine::AudioSource::IsPlaying)
      .Property("Time", &engine::AudioSource::Time)
      .Property("OneShotsPlaying", &engine::AudioSource::OneShotsPlaying)
      .Property("PlayLog",
                [](const engine::AudioSource& source) {
                  const auto& log = source.PlayLog();
                  // Copies the log into a new vector, so the list a script receives is a snapshot
                  // that a later ClearPlayLog does not empty.
                  return std::vector<engine::AudioSource::PlayRecord>(log.begin(), log.end());
                })
      .Method("ClearPlayLog", &engine::AudioSource::ClearPlayLog)
      .Method("Play", &engine::AudioSource::Play)
      .Method("Stop", &engine::AudioSource::Stop)
      .Method("PlayOnce",
              [](engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip, std::optional<float> volumeScale) {
                // Without a volumeScale the clip is played at a scale of 1.
                source.PlayOnce(clip, volumeScale.value_or(1.0f));
              });
}

void RegisterHalvernAudio(Registry& registry) {
  // Reading Instance can create the manager, which starts its track loads and reads the settings;
  // after the manager's destruction it gives null. Mind the letter case of the switches: writing
  // the field isBgmOn changes only the flag, while writing the property IsBgmOn goes through
  // SetIsBgmOn and also enables or disables the music player.
  registry.Class<AudioManager>("Halvern.AudioManager")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return AudioManager::Instance(); })
      .Field("isBgmOn", &AudioManager::isBgmOn)
      .Field("isSoundOn", &AudioManager::isSoundOn)
      .Field("bgmAssetRef", &AudioManager::bgmAssetRef)
      .Field("bossBgmAssetRef", &AudioManager::bossBgmAssetRef)
      .Field("rainbowBgmAssetRef", &AudioManager::rainbowBgmAssetRef)
      .Field("bossBgm", &AudioManager::bossBgm)
      .Field("rainbowBgm", &AudioManager::rainbowBgm)
      .Field("bgm", &AudioManager::bgm)
      .Field("bgmAudioSource", &AudioManager::bgmAudioSource)
      .Field("soundAudioSource", &AudioManager::soundAudioSource)
      .Property("IsBgmOn", &AudioManager::IsBgmOn, &AudioManager::SetIsBgmOn)
      .Property("IsSoundOn", &AudioManager::IsSoundOn, &AudioManager::SetIsSoundOn)
      .Method("TryPlayBgm", &AudioManager::TryPlayBgm)
      .Method("TryStopBgm", &AudioManager::TryStopBgm)
      .Method("PlayOneShot", &AudioManager::PlayOneShot)
      .Method("ReadSettings", &AudioManager::ReadSettings);

  // PlayOneShot is overloaded, so its bare address would be ambiguous; Select names the signature
  // wanted. Both overloads share one script name, with and without the bool.
  registry.Class<AudioPlay>("Halvern.AudioPlay")
      .Base<engine::Component>()
      .Field("clip", &AudioPlay::clip)
      .Method("PlayOneShot", Select<void()>(&AudioPlay::PlayOneShot))
      .Method("PlayOneShot", Select<void(bool)>(&AudioPlay::PlayOneShot));

  // The volumes and Duration are read afresh in each Update, so a script can change them in
  // mid-fade. ElapsedTime has no setter; OnEnabled can only put it back to 0.
  registry.Class<AudioFader>("Halvern.AudioFader")
      .Base<engine::Component>()
      .Field("AudioSource", &AudioFader::AudioSource)
      .Field("InitialVolume", &AudioFader::InitialVolume)
      .Field("TargetVolume", &AudioFader::TargetVolume)
      .Field("Duration", &AudioFader::Duration)
      .Property("ElapsedTime", &AudioFader::ElapsedTime)
      .Method("OnEnabled", &AudioFader::OnEnabled);

  // This is the engine's own type registry, separate from the script registry passed in; creating
  // these components by name in scene files depends on it.
  engine::TypeRegistry::Register<AudioManager>();
  engine::TypeRegistry::Register<AudioPlay>();
  engine::TypeRegistry::Register<AudioFader>();
}

}  // namespace

// The engine types go first, so that clips, references and players are already described when the
// components expose fields of those types.
void RegisterAudioBindings(Registry& registry) {
  RegisterEngineAudio(registry);
  RegisterHalvernAudio(registry);
}

}  // namespace Halvern
