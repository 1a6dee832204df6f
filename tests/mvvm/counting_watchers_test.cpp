// Watchers with their own state over time: number dance, child groups, long press, multi click
// and the tower badges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mvvm/gesture_watchers.h"
#include "mvvm/number_dance_watcher.h"
#include "mvvm/object_watchers.h"
#include "platform/engine/ui/pointer_area.h"
#include "watcher_fixture.h"

namespace Halvern::MVVM::testing {
namespace {

using CountingWatchersTest = WatcherTest;

// The texts a number dance shows, one per change, until it stands still.
std::vector<std::string> Dance(int from, int to) {
  // The first value appears at once and the second starts the dance. Frames of 0.01 s are shorter
  // than the pause between steps, so a text is recorded only when it differs from the one before
  // the frame.
  engine::Text* text = nullptr;
  NumberDanceWatcher* dance = nullptr;
  WatcherTest::Build("Gold", [&](engine::SceneObject& o) {
    text = o.AddComponent<engine::Text>();
    dance = o.AddComponent<NumberDanceWatcher>();
    dance->Target = text;
  });
  dance->OnModelChanged(from);
  dance->OnModelChanged(to);
  std::vector<std::string> shown;
  // The limit of 200 frames, two seconds, turns a dance that never arrives into a failed
  // comparison instead of an endless loop.
  for (int frame = 0; frame < 200 && dance->CurrentValue() != to; ++frame) {
    const std::string before = text->text;
    engine::App::Frame(0.01f);
    if (text->text != before) shown.push_back(text->text);
  }
  return shown;
}

// The step is a tenth of the difference, cut to a whole number but at least 1, and the tenth step
// lands on the target whatever is left. From 0 to 15 the step is 1, so nine steps reach 9 and the
// tenth jumps to 15; from 0 to 7 the target is met after seven. In the last row the difference is
// 4000000000, so it must be computed in a wider type to give steps of 400000000.
TEST_F(CountingWatchersTest, NumberDanceStepsTowardsTheTarget) {
  struct Case {
    int from, to;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, 1000, {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
      {0, 15, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "15"}},
      {0, -15, {"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9", "-15"}},
      {0, 7, {"1", "2", "3", "4", "5", "6", "7"}},
      {10, 3, {"9", "8", "7", "6", "5", "4", "3"}},
      // The difference does not fit in 32 bits.
      {-2000000000, 2000000000,
       {"-1600000000", "-1200000000", "-800000000", "-400000000", "0", "400000000", "800000000", "1200000000",
        "1600000000", "2000000000"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Dance(c.from, c.to), c.shown) << c.from << " to " << c.to;
}

TEST_F(CountingWatchersTest, NumberDanceShowsTheFirstValueAtOnceAndPacesSteps) {
  engine::Text* text = nullptr;
  NumberDanceWatcher* dance = nullptr;
  Build("Gold", [&](engine::SceneObject& o) {
    text = o.AddComponent<engine::Text>();
    dance = o.AddComponent<NumberDanceWatcher>();
    dance->Target = text;
  });
  dance->OnModelChanged(42);
  EXPECT_EQ(text->text, "42");
  dance->OnModelChanged(52);
  Frames(2, 0.02f);  // less than 1/20 s of real time: no step yet
  EXPECT_EQ(text->text, "42");
  // The pause is measured from the frame of the last step, not from a fixed grid: after the step
  // at 0.06 s the next is due from 0.11 s and falls on the frame at 0.12 s. From 42 to 52 the step
  // is 1, so two steps show 44.
  Frames(4, 0.02f);  // steps at 0.06 s and 0.12 s
  EXPECT_EQ(text->text, "44");
}

// Child counts and active flags after each model value.
TEST_F(CountingWatchersTest, ChildGroupShowsAsManyChildrenAsTheModelSays) {
  // The watcher copies the first child when it needs more and either deactivates or destroys the
  // surplus. The first child survives a count of 0 in both modes, merely inactive, because later
  // copies are made from it.
  for (const bool destroyUnused : {false, true}) {
    SCOPED_TRACE(destroyUnused ? "destroying" : "deactivating");
    engine::App::Reset();
    ChildGroupWatcher* group = nullptr;
    engine::SceneObject* list = Build("List", [&](engine::SceneObject& o) {
      group = o.AddComponent<ChildGroupWatcher>();
      group->DestroyUnusedChild = destroyUnused;
      engine::SceneObject::Create("Item", &o)->AddComponent<engine::Text>()->text = "template";
    });
    // One character per child, + for active and - for inactive, so the length of the string is
    // also the child count.
    const auto state = [list] {
      std::string s;
      for (std::size_t i = 0; i < list->ChildCount(); ++i) s += list->GetChild(i)->ActiveFlag() ? '+' : '-';
      return s;
    };
    struct Step {
      int count;
      const char* kept;
      const char* destroyed;
    };
    // After 3 and then 1, the keeping mode still has three children, two of them inactive, while
    // the destroying mode has one. The final 2 therefore reactivates children in one mode and
    // makes a new copy in the other.
    const Step steps[] = {{3, "+++", "+++"}, {1, "+--", "+"}, {0, "---", "-"}, {2, "++-", "++"}};
    for (const Step& step : steps) {
      group->OnModelChanged(step.count);
      EXPECT_EQ(state(), destroyUnused ? step.destroyed : step.kept) << "count " << step.count;
      engine::App::Frame(0.02f);
      // Checked on both sides of a frame: destroyed children must leave the child list at once,
      // and nothing may change afterwards.
      EXPECT_EQ(state(), destroyUnused ? step.destroyed : step.kept) << "count " << step.count << " after the frame";
    }
    EXPECT_NE(list->GetChild(1)->GetComponent<engine::Text>(), nullptr);  // a copy of the template
  }
}

TEST_F(CountingWatchersTest, LongPressCallsBackAfterTheHoldTimeThenRepeatedly) {
  engine::PointerArea* area = nullptr;
  LongPressWatcher* press = nullptr;
  Build("Hold", [&](engine::SceneObject& o) {
    area = o.AddComponent<engine::PointerArea>();
    press = o.AddComponent<LongPressWatcher>();
  });
  std::vector<float> calls;
  press->Callback = [&] { calls.push_back(engine::App::RealFrameTime()); };
  area->PointerDown(engine::App::RealFrameTime());
  Frames(21, 0.04f);  // to 0.84 s
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0], 0.60f, 1e-4f);
  EXPECT_NEAR(calls[1], 0.72f, 1e-4f);
  EXPECT_NEAR(calls[2], 0.84f, 1e-4f);
  area->PointerExit(engine::App::RealFrameTime());
  Frames(10, 0.04f);
  EXPECT_EQ(calls.size(), 3u);

  // A new press starts its hold from zero, and a release before the hold time cancels it, so the
  // frames that follow bring no call.
  area->PointerDown(engine::App::RealFrameTime());
  Frames(12, 0.04f);  // released after 0.48 s
  area->PointerUp(engine::App::RealFrameTime());
  Frames(20, 0.04f);
  EXPECT_EQ(calls.size(), 3u);
}

// The third quick click, at 1.4, makes the call, and the two after it do not make another. In the
// second series 3.0, 3.6 and 4.5 each start again at 1 and only 3.8 reaches 2, so the count ends
// at 1 without a call.
TEST_F(CountingWatchersTest, MultiClickCallsBackOnceWhenQuickClicksReachTheCount) {
  engine::PointerArea* area = nullptr;
  MultiClickWatcher* clicks = nullptr;
  Build("Secret", [&](engine::SceneObject& o) {
    area = o.AddComponent<engine::PointerArea>();
    clicks = o.AddComponent<MultiClickWatcher>();
    clicks->ClickCountThrehold = 3;
  });
  std::vector<float> calls;
  float now = 0;
  clicks->Callback = [&] { calls.push_back(now); };
  // The time is assigned inside the argument, so it is already set when the callback runs during
  // PointerClick and records it.
  for (float t : {1.0f, 1.2f, 1.4f, 1.6f, 1.8f}) area->PointerClick(now = t);
  EXPECT_EQ(calls, std::vector<float>{1.4f});
  for (float t : {3.0f, 3.6f, 3.8f, 4.5f}) area->PointerClick(now = t);  // gaps of 0.6 and 0.7 restart the count
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(clicks->ClickCount(), 1);
}

// The badges point at each other because a change to either can alter what the other shows. The
// forge badge must remember its value while hidden: it is set to true under the unlock badge and
// reappears once that one is cleared, without a new model value.
TEST_F(CountingWatchersTest, TheUnlockBadgeTakesPrecedenceOverTheForgeBadge) {
  auto* card = engine::SceneObject::Create("Card");
  auto* forge = engine::SceneObject::Create("Forge", card)->AddComponent<TowerForgeTips>();
  auto* unlock = engine::SceneObject::Create("Unlock", card)->AddComponent<TowerUnlockTips>();
  forge->UnlockTips = unlock;
  unlock->ForgeTips = forge;
  forge->GetSceneObject()->SetActive(false);
  unlock->GetSceneObject()->SetActive(false);
  const auto shown = [&] {
    return std::string(forge->GetSceneObject()->ActiveFlag() ? "F" : "-") + (unlock->GetSceneObject()->ActiveFlag() ? "U" : "-");
  };
  struct Step {
    bool unlockBadge;  // which badge the model sets
    bool value;
    const char* shown;
  };
  const Step steps[] = {{false, true, "F-"}, {true, true, "-U"}, {false, true, "-U"}, {true, false, "F-"}, {false, false, "--"}};
  for (const Step& step : steps) {
    if (step.unlockBadge) {
      unlock->OnModelChanged(step.value);
    } else {
      forge->OnModelChanged(step.value);
    }
    EXPECT_EQ(shown(), step.shown);
  }
}

}  // namespace
}  // namespace Halvern::MVVM::testing
