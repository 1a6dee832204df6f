/*
 * Tests the audio manager's music themes, on/off switches and stored settings, along with the
 * AudioPlay and AudioFader components. One manager, woken during shared set-up, serves all the
 * tests and is reset before each of them. What happened while it woke can't be repeated, so it is
 * read from a record made then. Time moves only through explicit frames, which makes play
 * positions and volumes exact.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "audio/audio_fader.h"
#include "audio/audio_play.h"
#include "audio/stored_switches/audio_settings.h"
#include "core/files.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/console.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_object.h"
#include "shared_manager.h"

namespace Halvern {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  // Without this, the clip, switches and play log left by one test would decide the outcome of the
  // next.
  void SetUp() override { testing::ResetShared(); }

  engine::AudioSource& Player() const { return *manager_->bgmAudioSource; }
  engine::AudioSource& Effects() const { return *manager_->soundAudioSource; }
  // Puts the given chunk where ReadSettings looks for it; a test must still call ReadSettings for
  // it to take effect.
  static void WriteSettings(const std::string& chunk) {
    core::WriteFileAtomic(AudioSettings::FilePath(), chunk);
  }

  AudioManager* const manager_ = testing::Shared().manager;
  const testing::Clips& clips_ = testing::Shared().clips;
  const testing::SetUpRecord& setUp_ = testing::Shared().setUp;
  // Made anew for each test, so message counts start from zero.
  engine::ConsoleCapture console_;
};

TEST_F(AudioManagerTest, WakingLoadsTheThemesAndReportsTheMissingOne) {
  EXPECT_EQ(AudioManager::Instance(), manager_);
  EXPECT_EQ(setUp_.bgmBeforeLoad, clips_.scene);  // the player's clip until the main theme arrives
  EXPECT_TRUE(setUp_.playingBeforeLoad);
  EXPECT_EQ(setUp_.playerClipAfterLoad, clips_.main);
  EXPECT_TRUE(setUp_.playingAfterLoad);
  EXPECT_EQ(manager_->bgm, clips_.main);
  EXPECT_EQ(manager_->bossBgm, clips_.boss);

  int rainbowFailures = 0;
  // Goes through the lines kept from set-up, since this test's own capture began too late to see
  // them. Only the rainbow theme may be reported, once and as an error.
  for (const auto& line : setUp_.console) {
    EXPECT_NE(line.text, "load bgm failed");
    EXPECT_NE(line.text, "load boss bgm failed");
    if (line.text == "load rainbow bgm failed") {
      ++rainbowFailures;
      EXPECT_EQ(line.type, engine::ConsoleType::Error);
    }
  }
  EXPECT_EQ(rainbowFailures, 1);
}

TEST_F(AudioManagerTest, BgmSwitchingRules) {
  manager_->TryPlayBgm("boss");
  EXPECT_EQ(Player().Clip(), clips_.boss);
  EXPECT_TRUE(Player().IsPlaying());
  // Moves the play position to five seconds, so that a restart would show up as a position back at
  // zero.
  engine::App::Frame(5.0f);
  manager_->TryPlayBgm("boss");  // already on it: no restart
  EXPECT_FLOAT_EQ(Player().Time(), 5.0f);
  EXPECT_EQ(Player().PlayLog().size(), 1u);

  manager_->TryPlayBgm("rainbow");
  EXPECT_EQ(Player().Clip(), clips_.rainbow);
  manager_->TryStopBgm("boss");  // the player is not on the boss theme: rainbow stays
  EXPECT_EQ(Player().Clip(), clips_.rainbow);
  EXPECT_TRUE(Player().IsPlaying());
  manager_->TryStopBgm("anything");  // any other name selects the rainbow theme
  EXPECT_EQ(Player().Clip(), clips_.main);
  EXPECT_TRUE(Player().IsPlaying());
  manager_->TryStopBgm("boss");
  EXPECT_EQ(Player().Clip(), clips_.main);
  // Three starts in all: boss, rainbow and main. Neither request to stop the boss theme added one,
  // as the player was on another theme both times.
  EXPECT_EQ(Player().PlayLog().size(), 3u);

  // A theme that failed to load leaves an empty clip: asking for it silences the music.
  manager_->rainbowBgm = nullptr;
  manager_->TryPlayBgm("rainbow");
  EXPECT_EQ(Player().Clip(), nullptr);
  EXPECT_FALSE(Player().IsPlaying());
  // The empty clip matches the empty rainbow theme, so the player counts as being on it and goes
  // back to the main theme.
  manager_->TryStopBgm("rainbow");
  EXPECT_EQ(Player().Clip(), clips_.main);
  EXPECT_TRUE(Player().IsPlaying());
}

TEST_F(AudioManagerTest, MusicSwitchDisablesThePlayerAndResumesTheCurrentTheme) {
  manager_->SetIsBgmOn(false);
  EXPECT_FALSE(manager_->IsBgmOn());
  EXPECT_FALSE(Player().Enabled());
  EXPECT_FALSE(Player().IsPlaying());
  manager_->TryPlayBgm("boss");  // switches quietly while the music is off
  // The clip changes even while the music is off; that is how switching it on again knows which
  // theme to play.
  EXPECT_EQ(Player().Clip(), clips_.boss);
  EXPECT_FALSE(Player().IsPlaying());
  // Changing the theme must not try to play on the disabled source.
  EXPECT_EQ(console_.Count("disabled audio source"), 0u);

  manager_->SetIsBgmOn(true);
  EXPECT_TRUE(Player().IsPlaying());
  EXPECT_EQ(Player().Clip(), clips_.boss);
}

TEST_F(AudioManagerTest, SoundOffIsSilentAndOnAgainNeedsNoRestart) {
  engine::SceneObject* button = engine::SceneObject::Create("Button");
  auto* play = button->AddComponent<AudioPlay>();
  play->clip = clips_.click;

  manager_->SetIsSoundOn(false);
  manager_->PlayOneShot(clips_.click);
  // AudioPlay follows the same sound switch as a direct call to the manager.
  play->PlayOneShot();
  EXPECT_TRUE(Effects().PlayLog().empty());

  manager_->SetIsSoundOn(true);
  manager_->PlayOneShot(clips_.click);
  manager_->PlayOneShot(nullptr);
  play->PlayOneShot(false);  // a toggle switched off makes no sound
  play->PlayOneShot(true);
  // Of the four calls since the sound came back, the null clip and the false toggle add nothing.
  // The second entry comes from AudioPlay.
  ASSERT_EQ(Effects().PlayLog().size(), 2u);
  EXPECT_EQ(Effects().PlayLog()[1].clip, clips_.click);
  EXPECT_TRUE(Effects().PlayLog()[1].oneShot);
  engine::Destroy(button);
  // Runs the frame that carries out the destruction, so the button does not reach the next test.
  engine::App::Frame(0.016f);
}

TEST_F(AudioManagerTest, StoredSettingsAreReadInTheSandbox) {
  manager_->ReadSettings();  // no file: both on
  EXPECT_TRUE(manager_->IsBgmOn());
  EXPECT_TRUE(manager_->IsSoundOn());

  // The settings file is a Lua chunk that returns a table, so reading it means running it.
  WriteSettings("return {audio = {bgm = false, sound = false}}");
  manager_->ReadSettings();
  EXPECT_FALSE(manager_->IsBgmOn());
  EXPECT_FALSE(Player().Enabled());
  EXPECT_FALSE(manager_->IsSoundOn());
  EXPECT_EQ(console_.Lines().size(), 0u);

  // Both chunks ask for music and sound on, but first reach for something the sandbox withholds.
  // Running os.exit for real would end the test process.
  for (const char* hostile : {"os.exit(0) return {audio = {bgm = true, sound = true}}",
                              "require('os') return {audio = {bgm = true, sound = true}}"}) {
    SCOPED_TRACE(hostile);
    console_.Clear();
    WriteSettings(hostile);
    manager_->ReadSettings();
    // Both switches were off before the read, and a chunk that fails leaves them so. One error
    // line is all that comes of it.
    EXPECT_FALSE(manager_->IsBgmOn());
    EXPECT_FALSE(manager_->IsSoundOn());
    ASSERT_EQ(console_.Lines().size(), 1u);
    EXPECT_EQ(console_.Lines()[0].type, engine::ConsoleType::Error);
    EXPECT_NE(console_.Lines()[0].text.find("unreadable"), std::string::npos) << console_.Lines()[0].text;
  }
}

TEST_F(AudioManagerTest, FaderReachesSilenceStopsAndRestartsWhenEnabled) {
  engine::SceneObject* object = engine::SceneObject::Create("Ambience");
  // Kept inactive while the parts are set up, so that the fader first wakes with its final values
  // and with a source to find.
  object->SetActive(false);
  auto* player = object->AddComponent<engine::AudioSource>();
  player->SetClip(clips_.rainbow);
  // The source won't start by itself, so playback seen below is the fader's doing.
  player->SetPlayOnEnable(false);
  auto* fader = object->AddComponent<AudioFader>();
  fader->InitialVolume = 1;
  fader->TargetVolume = 0;
  fader->Duration = 2;
  object->SetActive(true);
  EXPECT_EQ(fader->AudioSource.Get(), player);

  // The fade is linear over two seconds: after half a second 1 + (0 - 1) x 0.5 / 2 = 0.75, then a
  // quarter less each frame.
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float volume : expected) {
    engine::App::Frame(0.5f);
    // Still playing at exactly two seconds with the volume at zero; the stop comes on the frame
    // after.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Volume(), volume);
  }
  EXPECT_TRUE(fader->Enabled());
  engine::App::Frame(0.5f);  // past the duration: stopped and disabled
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Volume(), 0);
  EXPECT_FALSE(fader->Enabled());
  // A disabled fader must not start the source again.
  engine::App::Frame(0.5f);
  EXPECT_FALSE(player->IsPlaying());

  fader->SetEnabled(true);
  // Enabling starts the fade over, so the next half second gives 0.75 again.
  EXPECT_FLOAT_EQ(fader->ElapsedTime(), 0);
  engine::App::Frame(0.5f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Volume(), 0.75f);

  fader->Duration = 0;  // finishes at once instead of dividing by zero
  fader->TargetVolume = 0.3f;
  engine::App::Frame(0.5f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Volume(), 0.3f);
  EXPECT_FALSE(fader->Enabled());
  engine::Destroy(object);
  engine::App::Frame(0.016f);
}

// A fade without a positive length has nothing to interpolate over: it sets the target volume
// and finishes on its first frame, even on a frame of zero length.
TEST_F(AudioManagerTest, FaderWithoutAPositiveDurationSetsTheTargetAndStops) {
  struct Case {
    float duration;
    float frame;
  };
  // With duration and frame both zero, the elapsed time is not past the duration and the fraction
  // would be 0 / 0. With NaN, every ordering comparison is false, so a plain test for elapsed
  // above duration would never end the fade.
  for (const Case c : {Case{0.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.5f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration << ", frame " << c.frame);
    engine::SceneObject* object = engine::SceneObject::Create("Ambience");
    object->SetActive(false);
    auto* player = object->AddComponent<engine::AudioSource>();
    player->SetClip(clips_.rainbow);
    player->SetPlayOnEnable(false);
    auto* fader = object->AddComponent<AudioFader>();
    fader->InitialVolume = 1;
    fader->TargetVolume = 0.4f;
    fader->Duration = c.duration;
    object->SetActive(true);

    // A single frame has to do it all: set the volume, stop the source and disable the fader.
    engine::App::Frame(c.frame);
    EXPECT_FLOAT_EQ(player->Volume(), 0.4f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(fader->Enabled());
    engine::Destroy(object);
    engine::App::Frame(0.016f);
  }
}

}  // namespace
}  // namespace Halvern
