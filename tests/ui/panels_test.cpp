// Toggle views, scrolling to a child, timed hiding and removal, the swipe listener, materials
// and the screen cap.
#include <gtest/gtest.h>

#include "../mvvm/watcher_fixture.h"
#include "mvvm/graphic_watchers.h"
#include "mvvm/guide_watchers.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/selectable.h"
#include "ui/asset_address_loader.h"
#include "ui/finger_swipe_listener.h"
#include "ui/scroll_to_child.h"
#include "ui/small_helpers.h"
#include "ui/timed_objects.h"
#include "ui/toggle_view.h"

namespace Halvern::testing {
namespace {

using PanelsTest = MVVM::testing::WatcherTest;

// Hiding shifts the panel by 4320 along x, from 10 to 4330, and keeps y at 20. Showing restores
// place and opacity at once, but touches are let in only when the opening animation has run its
// 0.5 seconds.
TEST_F(PanelsTest, PositionTogglePanelHidesAwayAndComesBackAfterItsAnimation) {
  ToggleView* view = nullptr;
  engine::SceneObject* panel = Build("Shop", [&](engine::SceneObject& o) {
    o.GetTransform().SetLocalPosition({10, 20, 0});
    auto* animator = o.AddComponent<engine::Animator>();
    animator->states = {{"Open", 0.5f, false}};
    animator->defaultState = "Open";
    view = o.AddComponent<ToggleView>();
    view->Type = ToggleType::SetPosition;
    view->HideOnStart = true;
  });
  // The build callback adds neither of these components, yet the checks below depend on both, so
  // their presence is asserted before they are used.
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  auto* raycaster = panel->GetComponent<engine::GraphicRaycaster>();
  ASSERT_NE(group, nullptr);
  ASSERT_NE(raycaster, nullptr);
  // Folds place, opacity and the two touch switches into one string, so that a failed check shows
  // all four together. The cast drops any fraction of x, and to_string prints the opacity with six
  // decimals.
  const auto state = [&] {
    const engine::Vector3 p = panel->GetTransform().LocalPosition();
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(group->alpha) + " " +
           (group->blocksRaycasts ? "blocks" : "open") + " " + (raycaster->Enabled() ? "hit" : "nohit");
  };
  EXPECT_TRUE(panel->ActiveFlag());
  EXPECT_EQ(state(), "4330 0.000000 open nohit");  // hidden at start: away, transparent, unreachable

  view->Toggle(true);
  EXPECT_EQ(state(), "10 1.000000 open nohit");  // back in place, waiting for the animation
  // Four frames make 0.4 seconds, still inside the animation, and two more make 0.6. Staying off
  // 0.5 itself keeps the rounding of summed steps out of the result.
  for (int i = 0; i < 4; ++i) engine::App::Frame(0.1f);
  EXPECT_EQ(state(), "10 1.000000 open nohit");
  for (int i = 0; i < 2; ++i) engine::App::Frame(0.1f);
  EXPECT_EQ(state(), "10 1.000000 blocks hit");

  view->Toggle(false);
  // No frame runs between the call and this check: hiding does not wait for an animation as
  // showing does.
  EXPECT_EQ(state(), "4330 0.000000 open nohit");
  EXPECT_FALSE(panel->GetComponent<engine::Animator>()->Enabled());
  EXPECT_EQ(panel->GetTransform().LocalPosition().y, 20);
}

TEST_F(PanelsTest, ActiveTogglePanelMovesOnTopWhenEntering) {
  auto* parent = engine::SceneObject::Create("Canvas");
  ToggleView* view = nullptr;
  engine::SceneObject* panel = Build("Bag", [&](engine::SceneObject& o) { view = o.AddComponent<ToggleView>(); }, parent);
  // A second child after the panel puts the panel at index 0, so index 1 further down proves that
  // it moved to the end, where it is drawn on top.
  engine::SceneObject::Create("Other", parent);
  int entered = 0;
  // Subscribed after the panel is built, so the count covers just the later calls. Hiding adds
  // nothing to it and the one showing adds 1.
  view->OnEnter.Add([&] { ++entered; });
  view->Toggle(false);
  EXPECT_FALSE(panel->ActiveFlag());
  MVVM::ToggleViewWatcher* watcher = panel->AddComponent<MVVM::ToggleViewWatcher>();
  watcher->OnModelChanged(true);  // no target: the view on its own object
  EXPECT_TRUE(panel->ActiveFlag());
  EXPECT_EQ(panel->GetTransform().GetChildIndex(), 1u);
  EXPECT_EQ(entered, 1);
}

// A horizontal list of 1000 wide content in a 200 wide viewport: the room to scroll is 800.
TEST_F(PanelsTest, ScrollToCenterCentresTheChildWithinTheEnds) {
  auto* scroll = engine::SceneObject::Create("Scroll");
  auto* rect = scroll->AddComponent<engine::ScrollRect>();
  auto* viewport = engine::SceneObject::Create("Viewport", scroll);
  auto* viewportRect = viewport->AddComponent<engine::RectTransform>();
  viewportRect->size = {200, 100};
  rect->viewport = viewportRect;
  auto* content = engine::SceneObject::Create("Content", viewport);
  auto* contentRect = content->AddComponent<engine::RectTransform>();
  contentRect->size = {1000, 100};
  rect->content = contentRect;
  auto* child = engine::SceneObject::Create("Child", content)->AddComponent<engine::RectTransform>();
  child->size = {50, 50};
  struct Case {
    float start;
    float childX;  // in the viewport's space
    float expected;
  };
  // The child's offset from the viewport's centre is divided by the 800 of room and added to the
  // start: 0.5 - 50 / 800 = 0.4375. The third case gives 0.2 - 0.625 and is held at 0, the fourth
  // gives 0.9 + 0.375 and is held at 1. A child already centred changes nothing.
  const Case cases[] = {{0.0f, 400, 0.5f}, {0.5f, -50, 0.4375f}, {0.2f, -500, 0.0f}, {0.9f, 300, 1.0f}, {0.3f, 0, 0.3f}};
  for (const Case& c : cases) {
    // Set anew for each case, since the result is relative to the current position and the
    // previous case has moved it.
    rect->SetHorizontalNormalizedPosition(c.start);
    child->SetAnchoredPosition({c.childX, 0});
    ScrollToChild::ScrollToCenter(*rect, *child, true);
    EXPECT_FLOAT_EQ(rect->HorizontalNormalizedPosition(), c.expected) << c.start << " " << c.childX;
  }
  contentRect->size = {150, 100};  // smaller than the frame: nothing to scroll
  // With 150 of content in a 200 wide viewport the room would be -50, and dividing by it would
  // scroll the wrong way. The position has to stay exactly as it was, hence the plain comparison.
  rect->SetHorizontalNormalizedPosition(0.7f);
  ScrollToChild::ScrollToCenter(*rect, *child, true);
  EXPECT_EQ(rect->HorizontalNormalizedPosition(), 0.7f);
}

TEST_F(PanelsTest, HideOnceDeactivatesAfterItsTime) {
  engine::SceneObject* tip = Build("Tip", [](engine::SceneObject& o) { o.AddComponent<HideOnce>(); });
  // The default wait is 2 seconds. The checks stand one frame before and one after it, so rounding
  // in the summed steps cannot decide the outcome.
  Frames(19, 0.1f);
  EXPECT_TRUE(tip->ActiveFlag());  // 1.9 s
  Frames(2, 0.1f);
  EXPECT_FALSE(tip->ActiveFlag());  // 2.1 s

  tip->SetActive(true);
  Frames(5, 0.1f);
  tip->GetComponent<HideOnce>()->SetEnabled(false);  // cancels the wait and hides at once
  EXPECT_FALSE(tip->ActiveFlag());
  tip->SetActive(true);
  // Three seconds are longer than the full wait, so a timer left over from before, or one started
  // by the reactivation, would have hidden the object by now. The component is still disabled.
  Frames(30, 0.1f);
  EXPECT_TRUE(tip->ActiveFlag());
}

TEST_F(PanelsTest, SelfDestructGivesInstancesBackAndDestroysOthers) {
  auto effect = std::make_shared<engine::ObjectTemplate>("Effect", [](engine::SceneObject& o) {
    o.AddComponent<SelfDestruct>()->TTL = 0.5f;
  });
  // Ref turns empty when its object is gone, so both objects can be checked after their removal,
  // where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> instance = AssetAddressLoader::CreateInstance(*effect, nullptr);
  engine::Ref<engine::SceneObject> plain = Build("Plain", [](engine::SceneObject& o) { o.AddComponent<SelfDestruct>()->TTL = 0.5f; });
  // Checked at 0.4 and 0.6 seconds, on either side of the 0.5 second lifetime. One object came
  // from the loader and the other did not, and both must be gone by the same time.
  Frames(4, 0.1f);
  EXPECT_TRUE(instance && plain);
  Frames(2, 0.1f);
  EXPECT_FALSE(instance || plain);
  EXPECT_FALSE(AssetAddressLoader::ReleaseInstance(nullptr));
}

TEST_F(PanelsTest, SwipeListenerReportsTouchesAndDirection) {
  FingerSwipeListener* listener = FingerSwipeListener::Instance();
  engine::App::Frame(0.02f);  // started: touches on controls stay with the controls
  std::vector<std::pair<int, int>> swipes;
  listener->Callback.Add([&](int touches, int direction) { swipes.emplace_back(touches, direction); });
  engine::GestureService::Swipe(2, engine::SwipeDirection::Up, 0.1f);
  engine::GestureService::Swipe(5, engine::SwipeDirection::Left, 0.1f);  // more touches than tracked
  auto* button = engine::SceneObject::Create("Button");
  button->AddComponent<engine::RectTransform>();
  button->AddComponent<engine::Button>();
  engine::GestureService::Swipe(1, engine::SwipeDirection::Right, 0.1f, {10, 10});  // starts on the button
  // Of the three swipes just the first arrives: two touches, with 3 as the number for up. The
  // five-touch swipe and the one that begins on the button leave no entry.
  EXPECT_EQ(swipes, (std::vector<std::pair<int, int>>{{2, 3}}));
  listener->SetEnabled(false);
  EXPECT_EQ(engine::GestureService::Count(), 0u);
  // The listener is a shared instance that outlives this test, while the callback refers to the
  // local vector. Emptying the list keeps later swipes from writing to it.
  listener->Reset();
  EXPECT_TRUE(listener->Callback.Empty());
}

TEST_F(PanelsTest, MaterialsByNameFromTheFinderAndFromOwnLists) {
  auto grey = std::make_shared<engine::Material>("Grey");
  auto gold = std::make_shared<engine::Material>("Gold");
  auto lateGrey = std::make_shared<engine::Material>("Grey");
  // Two materials carry the name Grey on purpose. The finder returns the first of them, while the
  // watcher with its own list further down takes the last. The comparisons are by identity, so the
  // two cannot be mixed up.
  MaterialFinder::Instance()->MaterialList = {grey, gold, lateGrey};
  EXPECT_EQ(MaterialFinder::Instance()->Find("Grey"), grey);
  EXPECT_EQ(MaterialFinder::Instance()->Find("Blue"), nullptr);

  auto* object = engine::SceneObject::Create("Icon");
  auto* image = object->AddComponent<engine::Image>();
  auto* byFinder = object->AddComponent<MVVM::ImageMaterialWatcher>();
  byFinder->Target = image;
  byFinder->OnModelChanged("Gold");
  EXPECT_EQ(image->material, gold);
  // An empty name clears the material, as an unknown name does for the other watcher below.
  byFinder->OnModelChanged("");
  EXPECT_EQ(image->material, nullptr);

  auto* byList = object->AddComponent<MVVM::ImageMeterialWatcher>();
  byList->Target = image;
  byList->List_material = {grey, gold, lateGrey};
  byList->OnModelChanged("Grey");
  EXPECT_EQ(image->material, lateGrey);  // the last of that name
  byList->OnModelChanged("Blue");
  EXPECT_EQ(image->material, nullptr);
}

TEST_F(PanelsTest, ScreenResolutionCapsTheWidthAt720) {
  struct Case {
    int width, height, expectedWidth, expectedHeight;
  };
  // The height follows the width in whole pixels, rounded down: 2340 * 720 / 1080 = 1560, and 1921
  // * 720 / 1080 = 1280.67 becomes 1280. A width of exactly 720 is left alone, and a smaller one
  // is not enlarged.
  const Case cases[] = {{1080, 2340, 720, 1560}, {1080, 1921, 720, 1280}, {720, 1280, 720, 1280}, {640, 1136, 640, 1136}};
  for (const Case& c : cases) {
    // The size has to be set before the component is added, because the cap takes effect on
    // adding, with no frame in between. Each case uses a new object for that reason.
    engine::Screen::SetResolution(c.width, c.height, false);
    engine::SceneObject::Create("Boot")->AddComponent<ScreenResolution>();
    EXPECT_EQ(engine::Screen::Width(), c.expectedWidth);
    EXPECT_EQ(engine::Screen::Height(), c.expectedHeight);
  }
}

}  // namespace
}  // namespace Halvern::testing
