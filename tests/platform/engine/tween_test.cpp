/*
 * Starts tweens on a RoutineHost or a sprite, steps them with fixed frame times and compares the
 * values they produce. The start value is delivered during the creating call, before options such
 * as ease or delay can be chained on, and later values come one per frame. The tests also cover
 * the ways a tween ends: running out, being killed with or without completion, and its object
 * being switched off. Times and values are mostly quarters and halves, which floats hold exactly,
 * so plain equality works.
 */
#include "platform/engine/tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/sprite_renderer.h"

namespace engine::testing {
namespace {

using TweenTest = EngineTest;

TEST_F(TweenTest, ValuesFollowTheFrameTimeEaseAndEndExactly) {
  RoutineHost host;
  std::vector<float> seen;
  int completed = 0;
  auto tween = Tweens::Value(host, 2, 4, 1, [&](float v) { seen.push_back(v); });
  tween->OnComplete([&] { ++completed; });
  EXPECT_EQ(seen, (std::vector<float>{2}));  // the start value at once
  App::Frame(0.25f);
  App::Frame(0.5f);
  // Elapsed time 0.25 gives 2 + 2 * 0.25 = 2.5, and 0.75 gives 3.5.
  EXPECT_EQ(seen, (std::vector<float>{2, 2.5f, 3.5f}));
  EXPECT_TRUE(tween->IsPlaying());
  // Elapsed time would be 1.25 of 1 second; the value must stop at 4 and not run past it.
  App::Frame(0.5f);
  EXPECT_EQ(seen.back(), 4);
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_TRUE(tween->IsComplete());
  App::Frame(0.5f);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(completed, 1);

  seen.clear();
  auto eased = Tweens::Value(host, 0, 1, 1, [&](float v) { seen.push_back(v); });
  eased->SetEase(Ease::InQuad).SetDelay(0.5f);
  App::Frame(0.25f);  // still in the delay
  App::Frame(0.75f);
  // The delay uses up 0.5 of the 1.0 seconds passed, and the rest of that frame counts towards the
  // tween: halfway, squared, is 0.25. No value is sent while the delay lasts.
  EXPECT_EQ(seen, (std::vector<float>{0, 0.25f}));

  // Stops the eased tween, still unfinished, from writing into seen alongside the next one.
  eased->Kill();
  // Scaled time now stands still, so reaching 0.5 below proves that the tween runs on unscaled
  // time.
  App::SetTimeScale(0);
  seen.clear();
  Tweens::Value(host, 0, 1, 1, [&](float v) { seen.push_back(v); })->SetIgnoreTimeScale(true);
  App::Frame(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{0, 0.5f}));
}

TEST_F(TweenTest, EveryEaseRunsFromZeroToOne) {
  // Covers the values from 0 up to InOutSine; an ease placed after it in the enum would go
  // untested unless the bound is moved.
  for (int e = 0; e <= static_cast<int>(Ease::InOutSine); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6f) << e;
    EXPECT_GT(EaseValue(ease, 0.5f), 0) << e;
    EXPECT_LT(EaseValue(ease, 0.5f), 1) << e;
  }
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
  RoutineHost host;
  float value = -1;
  int completed = 0;
  auto tween = Tweens::Value(host, 0, 10, 1, [&](float v) { value = v; });
  tween->OnComplete([&] { ++completed; });
  App::Frame(0.5f);
  // A plain Kill leaves the last value, 5, in place and skips the completion callback.
  tween->Kill();
  App::Frame(0.5f);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(tween->IsPlaying());

  auto other = Tweens::Value(host, 0, 10, 1, [&](float v) { value = v; });
  other->OnComplete([&] { ++completed; });
  // Kill(true) jumps to the end value and calls the completion callback at once, without waiting
  // for a frame.
  other->Kill(true);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  App::Frame(0.1f);
  EXPECT_EQ(host.RunningRoutineCount(), 0u);

  // With a duration of zero the end value is delivered during the call and the tween comes back
  // already complete.
  const auto instant = Tweens::Value(host, 0, 3, 0, [&](float v) { value = v; });
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(instant->IsComplete());
  EXPECT_THROW(Tweens::Value(host, 0, 1, 1, {}), std::invalid_argument);
}

TEST_F(TweenTest, FadesBelongToTheSpriteAndStopWithItsObject) {
  SceneObject* tile = SceneObject::Create("Tile");
  auto* sprite = tile->AddComponent<SpriteRenderer>();
  sprite->color = Color(1, 0.5f, 0.5f, 1);
  auto fade = Tweens::Fade(*sprite, 0, 1);
  App::Frame(0.25f);
  EXPECT_EQ(sprite->Alpha(), 0.75f);
  EXPECT_EQ(sprite->color.g, 0.5f);

  tile->SetActive(false);
  EXPECT_FALSE(fade->IsPlaying());
  // Switching the object back on does not resume the fade: alpha stays at 0.75 after another
  // frame.
  tile->SetActive(true);
  App::Frame(0.25f);
  EXPECT_EQ(sprite->Alpha(), 0.75f);

  // An inactive owner runs nothing.
  tile->SetActive(false);
  // The caller still gets a usable tween object back, one that is simply not playing.
  const auto refused = Tweens::Fade(*sprite, 1, 1);
  EXPECT_FALSE(refused->IsPlaying());
  tile->SetActive(true);

  Tweens::ColorTo(*sprite, Color::Black(), 0.5f);
  App::Frame(0.25f);
  // Halfway from (1, 0.5, 0.5, 0.75) to black with alpha 1. The alpha of 0.875 is the middle of
  // 0.75 and 1, so the refused fade changed nothing.
  EXPECT_EQ(sprite->color, Color(0.5f, 0.25f, 0.25f, 0.875f));
  App::Frame(0.25f);
  EXPECT_EQ(sprite->color, Color::Black());
}

}  // namespace
}  // namespace engine::testing
