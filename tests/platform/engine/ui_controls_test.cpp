// Interface controls: code sets values silently, user input raises events; rectangles, the
// raycaster, the animator's finish event and object copies.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/object_clone.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"

namespace engine::testing {
namespace {

using UiControlsTest = EngineTest;

TEST_F(UiControlsTest, CodeSetsSilentlyAndUserInputRaises) {
  auto* object = SceneObject::Create("Controls");
  auto* slider = object->AddComponent<Slider>();
  auto* toggle = object->AddComponent<Toggle>();
  auto* dropdown = object->AddComponent<Dropdown>();
  auto* input = object->AddComponent<InputField>();
  std::vector<std::string> events;
  // The handlers append to one shared list, so the final comparison checks the order of events
  // across controls as well as their values. std::to_string prints a float with six decimals,
  // hence "0.250000" below.
  slider->onValueChanged.Add([&](float v) { events.push_back("slider " + std::to_string(v)); });
  toggle->onValueChanged.Add([&](bool on) { events.push_back(on ? "on" : "off"); });
  dropdown->onValueChanged.Add([&](int i) { events.push_back("option " + std::to_string(i)); });
  input->onValueChanged.Add([&](const std::string& t) { events.push_back("text " + t); });

  slider->SetValue(5);
  toggle->isOn = true;
  dropdown->options = {"a", "b", "c"};
  // Leaves option 1 chosen, so the later Choose(7), cut to index 2, is a real change.
  dropdown->SetValue(1);
  input->text = "code";
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(slider->Value(), 1.0f);  // clamped to [0, 1]

  slider->Drag(0.25f);
  slider->Drag(0.25f);  // no change, no event
  // Code set isOn to true above, so this click turns it off and raises "off".
  toggle->Click();
  dropdown->Choose(7);  // past the end: the last option
  input->Type("typed");
  EXPECT_EQ(events, (std::vector<std::string>{"slider 0.250000", "off", "option 2", "text typed"}));

  toggle->interactable = false;
  // A control that is not interactable ignores the click altogether: the state stays off and the
  // event count stays at four.
  toggle->Click();
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(events.size(), 4u);
}

// Rectangles are centred on their objects, so Back covers -100 to 100 and Front -25 to 25 on each
// axis. The point at 80 misses Front and hits Back, and 120 misses both. Where the two overlap,
// the later sibling is on top.
TEST_F(UiControlsTest, RaycasterFindsTopmostUnblockedGraphic) {
  auto* canvas = SceneObject::Create("Canvas");
  auto* raycaster = canvas->AddComponent<GraphicRaycaster>();
  auto* back = SceneObject::Create("Back", canvas);
  back->AddComponent<RectTransform>()->size = {200, 200};
  auto* backImage = back->AddComponent<Image>();
  auto* front = SceneObject::Create("Front", canvas);
  front->AddComponent<RectTransform>()->size = {50, 50};
  auto* frontImage = front->AddComponent<Image>();

  EXPECT_EQ(raycaster->Hit({0, 0}), frontImage);
  EXPECT_EQ(raycaster->Hit({80, 0}), backImage);
  EXPECT_EQ(raycaster->Hit({120, 0}), nullptr);
  // The group takes Front out of hit testing, and the search goes on to what lies behind it
  // instead of ending there.
  front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(raycaster->Hit({0, 0}), backImage);
  // The flag on a single graphic has the same effect without a group; with both images out,
  // nothing is hit.
  backImage->raycastTarget = false;
  EXPECT_EQ(raycaster->Hit({0, 0}), nullptr);
}

TEST_F(UiControlsTest, RectangleCornersFollowTheTransform) {
  auto* object = SceneObject::Create("Rect");
  auto* rect = object->AddComponent<RectTransform>();
  rect->size = {100, 40};
  rect->SetAnchoredPosition({10, 20});
  const auto corners = rect->GetWorldCorners();
  // The centre (10, 20) less half the size, (50, 20), gives (-40, 0); adding it gives the opposite
  // corner, (60, 40).
  EXPECT_EQ(corners[0], Vector3(-40, 0, 0));
  EXPECT_EQ(corners[2], Vector3(60, 40, 0));
  // A point exactly on the corner counts as inside; one unit further does not.
  EXPECT_TRUE(rect->ContainsScreenPoint({60, 40}));
  EXPECT_FALSE(rect->ContainsScreenPoint({61, 40}));
}

TEST_F(UiControlsTest, AnimatorFinishesOnceThenResets) {
  auto* object = SceneObject::Create("Animated");
  // Kept inactive during setup so that the animator is not enabled before its states and default
  // state are filled in.
  object->SetActive(false);
  auto* animator = object->AddComponent<Animator>();
  animator->states = {{"Idle", 1.0f, true}, {"Open", 0.3f, false}};
  animator->defaultState = "Idle";
  object->SetActive(true);
  int finished = 0;
  animator->onFinished.Add([&](const std::string& state) {
    EXPECT_EQ(state, "Open");
    ++finished;
  });
  animator->Play("Open");
  EXPECT_EQ(animator->CurrentStateLength(0), 0.3f);
  // Two frames reach 0.2 of the 0.3 second state, so nothing may have finished yet.
  for (int i = 0; i < 2; ++i) App::Frame(0.1f);
  EXPECT_EQ(finished, 0);
  // Five more frames bring the time to about 0.7, well past the end, so an event raised again on
  // later frames would be counted.
  for (int i = 0; i < 5; ++i) App::Frame(0.1f);
  EXPECT_EQ(finished, 1);
  // Goes back to the default state with its time at zero straight away, without a frame.
  animator->Rebind();
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_EQ(animator->StateTime(), 0.0f);
}

TEST_F(UiControlsTest, CopiesUseTheRecordedDescription) {
  auto* group = SceneObject::Create("Group");
  auto* item = SceneObject::Create("Item", group);
  item->AddComponent<Slider>()->maxValue = 9;
  item->GetTransform().SetLocalPosition({1, 2, 3});
  // Records how to rebuild the item. The factory deliberately uses another name and sets no
  // position, so the checks below show that CloneObject takes the name and local position from the
  // original, while the slider's maxValue comes from the factory.
  SetCloneSource(*item, [](SceneObject* parent) {
    auto* built = SceneObject::Create("Built", parent);
    built->AddComponent<Slider>()->maxValue = 9;
    return built;
  });
  // Runs the recorded factory with group as the parent, then applies the original's name and
  // placement to what it built.
  SceneObject* copy = CloneObject(*item, group);
  EXPECT_EQ(copy->Name(), "Item");
  EXPECT_EQ(copy->Parent(), group);
  EXPECT_EQ(copy->GetComponent<Slider>()->maxValue, 9);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 3));

  auto* plain = SceneObject::Create("Plain", group);
  plain->AddComponent<Slider>()->maxValue = 5;
  // Without a recorded source the copy gets the same component types with default values: maxValue
  // is 1 here, not the 5 set on the original.
  SceneObject* structural = CloneObject(*plain, group);
  // Ends the test on a missing slider, since the next line dereferences it.
  ASSERT_NE(structural->GetComponent<Slider>(), nullptr);
  EXPECT_EQ(structural->GetComponent<Slider>()->maxValue, 1);  // field values are not known
  // Item, its copy, Plain and its copy; one object more would mean that a clone left something
  // extra behind.
  EXPECT_EQ(group->ChildCount(), 4u);
}

}  // namespace
}  // namespace engine::testing
