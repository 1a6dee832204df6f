// The one-line watchers: each model value lands on its control; the animator's watchers; the
// material list's error.
#include <gtest/gtest.h>

#include "../app/recording_logger.h"
#include "mvvm/animator_watchers.h"
#include "mvvm/control_watchers.h"
#include "mvvm/graphic_watchers.h"
#include "mvvm/object_watchers.h"
#include "watcher_fixture.h"

namespace Halvern::MVVM::testing {
namespace {

using SimpleWatchersTest = WatcherTest;

// The watchers are called directly, with no collector or model in between, and each Target is
// assigned after its watcher was added. The text and image share one object, so each color watcher
// must reach only the control it was given.
TEST_F(SimpleWatchersTest, ModelValuesLandOnTheirControls) {
  auto* object = engine::SceneObject::Create("Card");
  auto* text = object->AddComponent<engine::Text>();
  auto* image = object->AddComponent<engine::Image>();
  auto* rect = object->AddComponent<engine::RectTransform>();
  auto* toggle = object->AddComponent<engine::Toggle>();
  const engine::Color red(1, 0, 0, 1);

  auto* textColor = object->AddComponent<TextColorWatcher>();
  textColor->Target = text;
  textColor->OnModelChanged(red);
  auto* imageColor = object->AddComponent<ImageColorWatcher>();
  imageColor->Target = image;
  imageColor->OnModelChanged(red);
  auto* fill = object->AddComponent<ImageFillWatcher>();
  fill->Target = image;
  fill->OnModelChanged(1.5f);
  auto* raycast = object->AddComponent<ImageRaycastWatcher>();
  raycast->Target = image;
  raycast->OnModelChanged(false);
  auto* position = object->AddComponent<RectPositionWatcher>();
  position->Target = rect;
  position->OnModelChanged({12, -4});
  auto* on = object->AddComponent<ToggleWatcher>();
  on->Target = toggle;
  on->OnModelChanged(true);

  EXPECT_EQ(text->color, red);
  EXPECT_EQ(image->color, red);
  EXPECT_EQ(image->FillAmount(), 1.0f);  // clamped
  EXPECT_FALSE(image->raycastTarget);
  EXPECT_EQ(rect->AnchoredPosition(), engine::Vector2(12, -4));
  EXPECT_TRUE(toggle->isOn);

  // SceneObjectWatcher is given no Target: it switches the object it sits on. A separate child
  // keeps the card itself active.
  auto* child = engine::SceneObject::Create("Badge", object);
  auto* shown = child->AddComponent<SceneObjectWatcher>();
  shown->OnModelChanged(false);
  EXPECT_FALSE(child->ActiveFlag());
}

TEST_F(SimpleWatchersTest, AnimatorWatchersPlayEnableAndReportTheFinish) {
  engine::Animator* animator = nullptr;
  AnimatorFinishWatcher* finish = nullptr;
  Build("Chest", [&](engine::SceneObject& o) {
    animator = o.AddComponent<engine::Animator>();
    // "Open" is given 0.2 seconds; the frame counts below are chosen around that length.
    animator->states = {{"Idle", 1, true}, {"Open", 0.2f, false}};
    animator->defaultState = "Idle";
    finish = o.AddComponent<AnimatorFinishWatcher>();
    finish->Target = animator;
  });
  auto* play = animator->GetSceneObject()->AddComponent<AnimatorWatcher>();
  play->Target = animator;
  auto* enable = animator->GetSceneObject()->AddComponent<AnimatorEnableWatcher>();
  enable->Target = animator;
  std::vector<std::string> finished;
  // Recording the current state, and not just a count, shows what the animator looks like at the
  // moment of the call.
  finish->Callback = [&] { finished.push_back(animator->CurrentState()); };

  play->OnModelChanged("Open");
  play->OnModelChanged("");  // nothing
  EXPECT_EQ(animator->CurrentState(), "Open");
  enable->OnModelChanged(false);
  // Five frames of 0.1 make 0.5 seconds, more than twice the length of "Open", so a disabled
  // animator that still advanced would have finished here.
  Frames(5, 0.1f);
  EXPECT_TRUE(finished.empty());  // paused while disabled
  enable->OnModelChanged(true);
  // Three frames make 0.3 seconds, enough to pass 0.2. The expected list has one element, so the
  // finish is reported once and not again for a later frame.
  Frames(3, 0.1f);
  EXPECT_EQ(finished, std::vector<std::string>{"Idle"});  // reset to the default before the callback
}

TEST_F(SimpleWatchersTest, ToggleActionReportsEveryChange) {
  engine::Toggle* toggle = nullptr;
  ToggleActionWatcher* action = nullptr;
  // Target is set while the object is still inactive, before the watcher wakes. Callback can
  // follow later, since it is only needed once the toggle changes.
  Build("Music", [&](engine::SceneObject& o) {
    toggle = o.AddComponent<engine::Toggle>();
    action = o.AddComponent<ToggleActionWatcher>();
    action->Target = toggle;
  });
  std::vector<bool> changes;
  action->Callback = [&](bool value) { changes.push_back(value); };
  toggle->Click();
  toggle->Click();
  // The toggle starts off, so the first click reports true and the second false.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(SimpleWatchersTest, AnEmptyMaterialListIsAnError) {
  auto* object = engine::SceneObject::Create("Title");
  auto* text = object->AddComponent<engine::Text>();
  // A material is put in place first, so that the null checked below is a change made by the
  // watcher and not the initial state.
  text->material = std::make_shared<engine::Material>("Old");
  auto* watcher = object->AddComponent<TextMeterialWatcher>();
  watcher->Target = text;
  // The recorder must exist before the call, or the error would be logged without being captured.
  apptest::ScopedRecorder log;
  watcher->OnModelChanged("Gold");
  EXPECT_EQ(text->material, nullptr);
  ASSERT_EQ(log->Entries().size(), 1u);
  // The message begins with the name of the object, "Title", followed by Chinese text saying that
  // it has no material.
  EXPECT_EQ(apptest::TextOf(log->Entries()[0].line), "Title 没有材质球");
}

}  // namespace
}  // namespace Halvern::MVVM::testing
