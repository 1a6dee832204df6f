// The tutorial finger: click counts, hit tests, following the target, switching targets, and
// its two watchers.
#include <gtest/gtest.h>

#include "../app/recording_logger.h"
#include "../mvvm/watcher_fixture.h"
#include "mvvm/guide_watchers.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/selectable.h"
#include "ui/guide_finger.h"

namespace Halvern::testing {
namespace {

// A finger set on a full-screen overlay above one button, one toggle and one plain label. The
// label exists to be refused as a target. SetUp calls the base fixture first, because the scene
// objects are made in the world it prepares.
class GuideFingerTest : public MVVM::testing::WatcherTest {
 public:
  void SetUp() override {
    WatcherTest::SetUp();
    canvas_ = engine::SceneObject::Create("Canvas");
    raycaster_ = canvas_->AddComponent<engine::GraphicRaycaster>();
    okButton_ = MakeControl<engine::Button>("Ok", {0, 0});
    soundToggle_ = MakeControl<engine::Toggle>("Sound", {300, 0});
    label_ = engine::SceneObject::Create("Label", canvas_);
    label_->AddComponent<engine::RectTransform>();
    // Created after the controls under the same canvas, so it lies in front of them and wins the
    // hit test wherever it does not let a touch through. Its 2000 by 2000 size covers every point
    // the tests use.
    auto* overlay = engine::SceneObject::Create("Overlay", canvas_);
    auto* overlayRect = overlay->AddComponent<engine::RectTransform>();
    overlayRect->size = {2000, 2000};
    overlayImage_ = overlay->AddComponent<engine::Image>();
    finger_ = overlay->AddComponent<GuideFinger>();
    finger_->Finger = &engine::SceneObject::Create("Finger", overlay)->GetTransform();
    finger_->Shadow = &engine::SceneObject::Create("Shadow", overlay)->GetTransform();
  }

  // The Image is what the raycaster returns for a hit, so tests compare against it and not against
  // the control. The rect keeps its default size.
  template <typename Control>
  Control* MakeControl(const char* name, engine::Vector2 at) {
    auto* object = engine::SceneObject::Create(name, canvas_);
    object->AddComponent<engine::RectTransform>()->SetAnchoredPosition(at);
    object->AddComponent<engine::Image>();
    return object->AddComponent<Control>();
  }

  engine::RectTransform* RectOf(engine::Component* c) { return c->GetSceneObject()->GetComponent<engine::RectTransform>(); }

 protected:
  engine::SceneObject* canvas_ = nullptr;
  engine::GraphicRaycaster* raycaster_ = nullptr;
  engine::Button* okButton_ = nullptr;
  engine::Toggle* soundToggle_ = nullptr;
  engine::SceneObject* label_ = nullptr;
  engine::Image* overlayImage_ = nullptr;
  GuideFinger* finger_ = nullptr;
};

TEST_F(GuideFingerTest, OnlyTheTargetCanBeTouched) {
  EXPECT_EQ(raycaster_->Hit({0, 0}), overlayImage_);  // no target: the overlay takes every touch
  finger_->SetTarget(RectOf(okButton_));
  EXPECT_TRUE(finger_->Finger->GetSceneObject()->ActiveFlag());
  struct Case {
    engine::Vector2 point;
    bool reachesTarget;
  };
  // The button's default rect reaches 50 from its centre, edge included, so 50 passes and 51 meets
  // the overlay. The point (300, 0) lies on the toggle, which stays blocked because it is not the
  // target.
  const Case cases[] = {{{0, 0}, true}, {{50, 50}, true}, {{51, 0}, false}, {{300, 0}, false}, {{-400, 300}, false}};
  for (const Case& c : cases) {
    engine::Graphic* hit = raycaster_->Hit(c.point);
    EXPECT_EQ(hit, c.reachesTarget ? okButton_->GetSceneObject()->GetComponent<engine::Image>() : overlayImage_)
        << c.point.x << ", " << c.point.y;
  }
}

TEST_F(GuideFingerTest, CountsClicksAndTogglesTurningOn) {
  std::vector<int> counts;
  finger_->OnClickCountChanged.Add([&](int n) { counts.push_back(n); });
  finger_->SetTarget(RectOf(okButton_));
  okButton_->Click();
  okButton_->Click();
  finger_->SetTarget(RectOf(soundToggle_));  // the button's subscription goes with the old target
  okButton_->Click();
  soundToggle_->Click();  // on
  soundToggle_->Click();  // off: ignored
  soundToggle_->Click();  // on
  // The button gives 1 and 2, its third click comes after the switch and adds nothing, then the
  // toggle starts again at 1 and reaches 2.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2}));
  finger_->RemoveTarget();
  // The toggle is on here, so these two clicks turn it off and on again. The second would add a
  // fifth count if the subscription had survived.
  soundToggle_->Click();
  soundToggle_->Click();
  EXPECT_EQ(counts.size(), 4u);
  EXPECT_FALSE(finger_->Finger->GetSceneObject()->ActiveFlag());
  EXPECT_EQ(finger_->Shadow->Parent(), &finger_->GetTransform());
}

TEST_F(GuideFingerTest, FollowsTheTargetAndRefusesOtherControls) {
  finger_->SetTarget(RectOf(okButton_));
  okButton_->GetTransform().SetLocalPosition({120, 40, 0});
  // Following happens during a frame, so the move shows on the finger only after one has run.
  engine::App::Frame(0.02f);
  EXPECT_EQ(finger_->Finger->Position(), engine::Vector3(120, 40, 0));

  // Recording starts after the accepted target, so the one entry expected below belongs to the
  // refusal.
  apptest::ScopedRecorder log;
  finger_->SetTarget(label_->GetComponent<engine::RectTransform>());
  EXPECT_EQ(finger_->Target(), RectOf(okButton_));  // unchanged
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_EQ(apptest::TextOf(log->Entries()[0].line), "GuideFinger target require Button/Toggle");
}

TEST_F(GuideFingerTest, WatchersPointTheFingerByPathAndReportClicks) {
  MVVM::GuideFingerTargetWatcher* target = nullptr;
  MVVM::GuideFingerClickWatcher* clicks = nullptr;
  Build("Tutorial", [&](engine::SceneObject& o) {
    target = o.AddComponent<MVVM::GuideFingerTargetWatcher>();
    target->Target = finger_;
    clicks = o.AddComponent<MVVM::GuideFingerClickWatcher>();
    clicks->Target = finger_;
  });
  std::vector<int> reported;
  clicks->OnViewChanged = [&](int n) { reported.push_back(n); };
  apptest::ScopedRecorder log;
  target->OnModelChanged("Canvas/Sound");
  // The toggle starts off, so this click turns it on and is reported as 1.
  soundToggle_->Click();
  target->OnModelChanged("Canvas/Missing");
  // This path names the object built above, which exists but has no RectTransform. It fails with
  // another message than a missing path, and both failures leave the toggle as target.
  target->OnModelChanged("Tutorial");
  EXPECT_EQ(finger_->Target(), RectOf(soundToggle_));
  target->OnModelChanged("");
  EXPECT_EQ(finger_->Target(), nullptr);
  EXPECT_EQ(reported, std::vector<int>{1});
  ASSERT_EQ(log->Entries().size(), 2u);
  EXPECT_EQ(apptest::TextOf(log->Entries()[0].line), "Canvas/Missing not found");
  // rfind from position 0 yields 0 just when the line starts with this text, so whatever follows
  // it is left open.
  EXPECT_EQ(apptest::TextOf(log->Entries()[1].line).rfind("Tutorial has no RectTransform", 0), 0u);
}

}  // namespace
}  // namespace Halvern::testing
