// The audio types as scripts and scene files see them.
#include "audio/bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/audio_play.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/lua/binding.h"
#include "shared_manager.h"
#include "lua_chunk.h"

namespace Halvern {
namespace {

// Scene files of these tests hold no references to other objects.
class NoReferences final : public engine::lua::SceneReader {
 public:
  // Being called at all means that a field was read as a reference to an object; the throw makes
  // that visible instead of handing back null.
  engine::Object* Resolve(const nlohmann::json&, const engine::TypeInfo&) override {
    throw core::FormatError("no references here");
  }
};

// GoogleTest makes a new fixture for each test, so each one gets its own Vm, while the manager
// that the scripts reach is the shared one of the process. SetUp resets that manager, which keeps
// switches and play logs of one test from reaching the next.
class AudioBindingsTest : public ::testing::Test {
 protected:
  // Runs as the initializer of vm_, hence before SetUp. The shared manager exists and the audio
  // bindings are handed to the global registry before the Vm is constructed.
  static std::unique_ptr<engine::lua::Vm> MakeVm() {
    testing::Shared();
    engine::lua::Registry::Global().Use("audio", RegisterAudioBindings);
    return std::make_unique<engine::lua::Vm>();
  }
  void SetUp() override { testing::ResetShared(); }

  std::string Run(const std::string& code) { return testsupport::ChunkText(*vm_, code); }

  std::unique_ptr<engine::lua::Vm> vm_ = MakeVm();
};

TEST_F(AudioBindingsTest, ScriptsDriveTheManager) {
  // The first PlayOneShot comes while sound is off and leaves no entry, so the log holds 1
  // one-shot although two were asked for. Stopping "boss" brings the player back to main_theme,
  // the clip named in the result.
  EXPECT_EQ(Run(R"(
    local m = Halvern.AudioManager.Instance
    local player = m.bgmAudioSource
    m:TryPlayBgm("boss")
    local onBoss = player.Clip == m.bossBgm and player.IsPlaying
    m.IsBgmOn = false
    local silent = not player.Enabled and not player.IsPlaying and not m.isBgmOn
    m.IsBgmOn = true
    m:TryStopBgm("boss")
    m.IsSoundOn = false
    m:PlayOneShot(Engine.AudioClip("beep", 0.5))
    m.IsSoundOn = true
    m:PlayOneShot(Engine.AudioClip("beep", 0.5))
    local log = m.soundAudioSource.PlayLog
    return tostring(onBoss) .. " " .. tostring(silent) .. " " .. player.Clip.Name .. " " ..
           #log .. " " .. log[1].clip.Name .. " " .. tostring(log[1].oneShot) .. " " .. m.bgmAssetRef.key
  )"),
            "true true main_theme 1 beep true Audio/Main");
}

TEST_F(AudioBindingsTest, ScriptsBuildPlayersFadersAndEffectButtons) {
  // The object stays inactive until the fader has its values. Fading from 1 to 0 in 1 s, it stands
  // at 0.5 after the first frame; the second takes the time to 1.25 s, past the end, so the player
  // has stopped and the fader is disabled. The one-shots are counted on the manager's effect
  // player, which sits on another object and outlives the destroyed one.
  EXPECT_EQ(Run(R"(
    local go = Engine.SceneObject("Ambience")
    go:SetActive(false)
    local player = go:AddComponent("Engine.AudioSource")
    player.Clip = Engine.AudioClip("wind", 10)
    player.PlayOnEnable = false
    local fader = go:AddComponent("Halvern.AudioFader")
    fader.InitialVolume, fader.TargetVolume, fader.Duration = 1, 0, 1
    go:SetActive(true)
    Engine.App.Frame(0.5)
    local halfway = player.IsPlaying and player.Volume == 0.5 and fader.AudioSource == player
    Engine.App.Frame(0.75)
    local done = not player.IsPlaying and not fader.Enabled
    fader:OnEnabled()
    local restarted = fader.ElapsedTime == 0

    local button = go:AddComponent("Halvern.AudioPlay")
    button.clip = Engine.AudioClip("click", 0.1)
    button:PlayOneShot(false)
    button:PlayOneShot(true)
    button:PlayOneShot()
    Engine.Destroy(go)
    return tostring(halfway) .. " " .. tostring(done) .. " " .. tostring(restarted) .. " " ..
           Halvern.AudioManager.Instance.soundAudioSource.OneShotsPlaying
  )"),
            "true true true 2");
  engine::App::Frame(0.016f);
}

// A clip is written in JSON as its asset key. A known key puts the stored clip into the field, and
// an unknown one throws core::FormatError with both the field's full name and the key in its text.
TEST_F(AudioBindingsTest, SceneFilesSetClipsAndReferencesByKey) {
  engine::AssetStore::Add("Audio/Click", testing::Shared().clips.click);
  engine::SceneObject* object = engine::SceneObject::Create("Button");
  auto* play = object->AddComponent<AudioPlay>();
  NoReferences reader;
  const auto& binding = engine::lua::TypeOf<AudioPlay>();
  engine::lua::ReadJsonFields(binding, play, nlohmann::json::parse(R"({"clip": "Audio/Click"})"), reader);
  EXPECT_EQ(play->clip, testing::Shared().clips.click);
  // The field still holds the click clip from the read before, so a null pointer afterwards shows
  // that a JSON null clears the field rather than skipping it.
  engine::lua::ReadJsonFields(binding, play, nlohmann::json::parse(R"({"clip": null})"), reader);
  EXPECT_EQ(play->clip, nullptr);
  try {
    engine::lua::ReadJsonFields(binding, play, nlohmann::json::parse(R"({"clip": "Audio/Nothing"})"), reader);
    ADD_FAILURE() << "an unknown key was accepted";
  } catch (const core::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("Halvern.AudioPlay.clip"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Audio/Nothing"), std::string::npos) << e.what();
  }

  AudioManager probe;  // never attached: only its fields are read into
  // An asset reference is accepted in two shapes, a one-element array or an object with a "key"
  // member, and both end up in the same key field.
  engine::lua::ReadJsonFields(engine::lua::TypeOf<AudioManager>(), &probe,
                              nlohmann::json::parse(R"({"bgmAssetRef": ["Audio/Main"], "bossBgmAssetRef": {"key": "Audio/Boss"}})"),
                              reader);
  EXPECT_EQ(probe.bgmAssetRef.key, "Audio/Main");
  EXPECT_EQ(probe.bossBgmAssetRef.key, "Audio/Boss");
  engine::Destroy(object);
  engine::App::Frame(0.016f);
}

}  // namespace
}  // namespace Halvern
