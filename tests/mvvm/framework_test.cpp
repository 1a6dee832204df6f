// The framework: what each kind of watcher reports, and the collector's list identity and paths.
#include <gtest/gtest.h>

#include <memory>

#include "mvvm/animator_watchers.h"
#include "mvvm/control_watchers.h"
#include "mvvm/gesture_watchers.h"
#include "mvvm/graphic_watchers.h"
#include "mvvm/guide_watchers.h"
#include "mvvm/number_dance_watcher.h"
#include "mvvm/object_watchers.h"
#include "mvvm/picture_watchers.h"
#include "mvvm/view_watcher_collector.h"
#include "watcher_fixture.h"

namespace Halvern::MVVM::testing {
namespace {

using FrameworkTest = WatcherTest;

// The type is read straight after AddComponent, with no target or callback set, so NotifyType must
// not depend on either.
template <typename W>
std::int32_t NotifyTypeOf() {
  auto* object = engine::SceneObject::Create("W");
  return object->AddComponent<W>()->NotifyType();
}

// The values fall into three groups: 0 for watchers that display a model value, 1 for controls
// such as toggles, sliders and input fields, along with the guide finger click, and 2 for those
// that report an action or an event, such as a button or a finished animation.
TEST_F(FrameworkTest, NotifyTypeSaysWhatAWatcherReports) {
  struct Case {
    const char* watcher;
    std::int32_t type;
  };
  const Case cases[] = {
      {"TextWatcher", NotifyTypeOf<TextWatcher>()},
      {"ImageWatcher", NotifyTypeOf<ImageWatcher>()},
      {"ChildGroupWatcher", NotifyTypeOf<ChildGroupWatcher>()},
      {"NumberDanceWatcher", NotifyTypeOf<NumberDanceWatcher>()},
      {"AnimatorEnableWatcher", NotifyTypeOf<AnimatorEnableWatcher>()},
      {"ToggleWatcher", NotifyTypeOf<ToggleWatcher>()},
      {"SliderWatcher", NotifyTypeOf<SliderWatcher>()},
      {"InputFieldWatcher", NotifyTypeOf<InputFieldWatcher>()},
      {"GuideFingerClickWatcher", NotifyTypeOf<GuideFingerClickWatcher>()},
      {"ButtonWatcher", NotifyTypeOf<ButtonWatcher>()},
      {"ToggleActionWatcher", NotifyTypeOf<ToggleActionWatcher>()},
      {"LongPressWatcher", NotifyTypeOf<LongPressWatcher>()},
      {"MultiClickWatcher", NotifyTypeOf<MultiClickWatcher>()},
      {"AnimatorFinishWatcher", NotifyTypeOf<AnimatorFinishWatcher>()},
  };
  // Matched to the cases by position, and the loop takes its bound from the cases alone, so both
  // lists must be extended together and in the same order.
  const std::int32_t expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].type, expected[i]) << cases[i].watcher;
}

// SameAs tells whether two results are the same list, not whether their contents match: the
// rebuilt list holds the same watchers and still counts as different.
TEST_F(FrameworkTest, CollectReusesItsListUntilAskedToRebuild) {
  auto* view = engine::SceneObject::Create("View");
  auto* title = engine::SceneObject::Create("Title", view)->AddComponent<TextWatcher>();
  auto* ok = engine::SceneObject::Create("Ok", view)->AddComponent<ButtonWatcher>();
  auto* collector = view->AddComponent<ViewWatcherCollector>();
  // The title watcher is listed twice on purpose. Both entries stay in the collected list, but a
  // watcher has one Path, and entries are applied in order, so "caption" overwrites "title".
  collector->WatcherBindList = {{title, "TextWatcher", "title"}, {ok, "ButtonWatcher", "ok"}, {title, "TextWatcher", "caption"}};

  auto first = collector->Collect(false);
  ASSERT_EQ(first.Count(), 3u);
  EXPECT_EQ(first[0].Get(), title);
  EXPECT_EQ(first[2].Get(), title);  // listed twice, with the later path
  EXPECT_EQ(title->Path, "caption");
  EXPECT_EQ(ok->Path, "ok");

  // Altering the path by hand reveals whether the next Collect writes paths again; when it reuses
  // its list, it must not.
  title->Path = "changed";
  auto again = collector->Collect(false);
  EXPECT_TRUE(again.SameAs(first));
  EXPECT_EQ(title->Path, "changed");  // an unchanged list rewrites nothing

  collector->WatcherBindList[1].path = "confirm";
  // Passing true applies the edited bind list and rewrites the paths of unedited entries as well,
  // so the hand-made "changed" goes back to "caption".
  auto rebuilt = collector->Collect(true);
  EXPECT_FALSE(rebuilt.SameAs(first));
  EXPECT_EQ(title->Path, "caption");
  EXPECT_EQ(ok->Path, "confirm");
  // The rebuilt list takes the place of the first one and is what later calls reuse.
  EXPECT_TRUE(collector->Collect(false).SameAs(rebuilt));
}

}  // namespace
}  // namespace Halvern::MVVM::testing
