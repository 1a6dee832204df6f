/*
 * Checks the play state that an audio source derives from clip lengths and engine time. The
 * fixture puts one source on one object; the tests start and stop clips, advance time with
 * App::Frame, and read the state back. The play log records starts, so it also shows which calls
 * were refused. Disabling the component or deactivating its object silences the source.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine_fixture.h"
#include "platform/engine/audio_source.h"

namespace engine::testing {
namespace {

class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object_ = SceneObject::Create("Speaker");
    source_ = object_->AddComponent<AudioSource>();
  }

  // The lengths, 1 s and 0.25 s, are exact in binary, so frames can end precisely on a clip's end.
  std::shared_ptr<AudioClip> song_ = std::make_shared<AudioClip>("song", 1.0f);
  std::shared_ptr<AudioClip> beep_ = std::make_shared<AudioClip>("beep", 0.25f);
  SceneObject* object_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, PlayStateFollowsTheClipLength) {
  source_->SetClip(song_);
  EXPECT_FALSE(source_->IsPlaying());
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  App::Frame(0.5f);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_FLOAT_EQ(source_->Time(), 0.5f);
  App::Frame(0.5f);
  EXPECT_FALSE(source_->IsPlaying());  // a one-second clip has ended after one second

  source_->SetLoop(true);
  source_->Play();
  // One frame may run past the end of a looping clip: 1.25 s into a 1 s clip wraps to 0.25 s.
  App::Frame(1.25f);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_FLOAT_EQ(source_->Time(), 0.25f);
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_FLOAT_EQ(source_->Time(), 0);

  source_->Play();
  source_->SetClip(beep_);  // a new clip stops the old one
  EXPECT_FALSE(source_->IsPlaying());
  source_->SetClip(nullptr);
  source_->Play();
  EXPECT_FALSE(source_->IsPlaying());

  // Three starts took effect: the first Play, the looping one, and the one before the clip was
  // changed. Play without a clip adds no entry. The second entry is stamped 1.0, after two frames
  // of 0.5 s.
  ASSERT_EQ(source_->PlayLog().size(), 3u);
  EXPECT_EQ(source_->PlayLog()[0].clip, song_);
  EXPECT_FLOAT_EQ(source_->PlayLog()[1].time, 1.0f);
}

TEST_F(AudioSourceTest, DisabledPlayersAreSilentAndPlayOnEnableResumes) {
  source_->SetClip(song_);
  source_->SetLoop(true);
  source_->Play();
  source_->SetEnabled(false);
  EXPECT_FALSE(source_->IsPlaying());
  // Both calls on the disabled source are refused with a console message, and neither is logged,
  // so the log keeps its single entry.
  source_->Play();
  source_->PlayOnce(beep_);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(console_.Count("Can not play a disabled audio source"), 2u);
  EXPECT_EQ(source_->PlayLog().size(), 1u);

  source_->SetEnabled(true);  // play-on-enable starts the clip again
  EXPECT_TRUE(source_->IsPlaying());
  object_->SetActive(false);
  EXPECT_FALSE(source_->IsPlaying());
  // Turned off while the object is inactive, so activating it again starts nothing. The log stays
  // at 2: the first Play and the restart on enable.
  source_->SetPlayOnEnable(false);
  object_->SetActive(true);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(source_->PlayLog().size(), 2u);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainClip) {
  source_->SetClip(song_);
  source_->SetVolume(0.5f);
  source_->Play();
  // The logged volume is the source volume times the scale: 0.5 * 0.5 = 0.25 here, and 0.5 * 1 =
  // 0.5 for the clamped call below.
  source_->PlayOnce(beep_, 0.5f);
  source_->PlayOnce(beep_, 2.0f);  // the scale is clamped to 1
  EXPECT_EQ(source_->OneShotsPlaying(), 2u);
  // Stop ends only the main clip. The one-shots run on until their own 0.25 s is over.
  source_->Stop();
  EXPECT_EQ(source_->OneShotsPlaying(), 2u);
  App::Frame(0.25f);
  EXPECT_EQ(source_->OneShotsPlaying(), 0u);
  source_->PlayOnce(nullptr);
  EXPECT_EQ(console_.Count("without a clip"), 1u);

  const auto& log = source_->PlayLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_FALSE(log[0].oneShot);
  EXPECT_TRUE(log[1].oneShot);
  EXPECT_FLOAT_EQ(log[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(log[2].volume, 0.5f);

  source_->SetVolume(-3);
  EXPECT_FLOAT_EQ(source_->Volume(), 0);
  source_->SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(source_->Volume(), 0);
}

TEST_F(AudioSourceTest, PlayLogKeepsTheMostRecentStarts) {
  // Ten starts more than the log holds push out entries 0 to 9. Entry 10 is marked with volume
  // 0.5, so finding it at the front shows that exactly the oldest ones were dropped.
  for (std::size_t i = 0; i < AudioSource::kPlayLogCapacity + 10; ++i) source_->PlayOnce(beep_, i == 10 ? 0.5f : 1.0f);
  ASSERT_EQ(source_->PlayLog().size(), AudioSource::kPlayLogCapacity);
  EXPECT_FLOAT_EQ(source_->PlayLog().front().volume, 0.5f);
  source_->ClearPlayLog();
  EXPECT_TRUE(source_->PlayLog().empty());
}

TEST_F(AudioSourceTest, RegisteredForCreationByName) {
  SceneObject* other = SceneObject::Create("Other");
  EXPECT_NE(dynamic_cast<AudioSource*>(other->AddComponent("Engine.AudioSource")), nullptr);
}

}  // namespace
}  // namespace engine::testing
