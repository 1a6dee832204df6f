/*
 * Checks copying of scene object trees, both directly and through templates made from an object.
 * Each test builds an original, clones it, and compares structure, transforms and component fields
 * with the source. The shared journal records lifecycle hooks, which shows when the components of
 * a clone wake. Failed copies are checked after a frame has run, to see that nothing stays
 * attached to the target parent.
 */
#include "platform/engine/clone.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine_fixture.h"
#include "platform/engine/object_template.h"
#include "platform/engine/routine_host.h"

namespace engine::testing {
namespace {

using CloneTest = EngineTest;

// Field values a clone must carry, and what it saw when it woke.
class Stats : public Component {
  ENGINE_OBJECT_TYPE(Stats, Component, "Test.Stats")

 public:
  int power = 0;
  std::string tag;
  std::shared_ptr<int> shared;
  // Keeps the power seen in OnCreate. A value of 7 means the fields were copied before the clone
  // woke, 0 that it woke too early, and -1 that it never woke.
  int powerAtCreate = -1;

 protected:
  void OnCreate() override { powerAtCreate = power; }
};

// Owns something that cannot be copied.
class Unique : public Component {
  ENGINE_OBJECT_TYPE(Unique, Component, "Test.Unique")

 public:
  // A unique_ptr member removes the implicit copy constructor, so this component has no way to be
  // copied.
  std::unique_ptr<int> value;
};

// Never finishes, so the original still has a running routine when it is cloned and the counts can
// be compared.
Routine Forever() {
  while (true) co_await WaitFrame();
}

TEST_F(CloneTest, CopiesTheTreeWithComponentFieldsAndWakesOnlyTheFinishedClone) {
  SceneObject* original = SceneObject::Create("Tower");
  original->SetLayer(2);
  original->GetTransform().SetLocalPosition({1, 2, 3});
  original->GetTransform().SetLocalScale({2, 2, 2});
  auto* stats = original->AddComponent<Stats>();
  stats->power = 7;
  stats->tag = "arrow";
  stats->shared = std::make_shared<int>(5);
  stats->SetEnabled(false);
  stats->StartRoutine(Forever());
  SceneObject* body = SceneObject::Create("Body", original);
  body->GetTransform().SetLocalPosition({0, 1, 0});
  body->AddComponent<Recorder>(&journal_, "body");
  SceneObject* hidden = SceneObject::Create("Hidden", original);
  hidden->SetActive(false);
  SceneObject::Create("Gun", body);

  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetLocalPosition({10, 0, 0});
  // Building the original already wrote hook entries. They are dropped so that the journal shows
  // only what the clone does.
  journal_.clear();
  SceneObject* copy = Clone(*original, holder);

  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->Name(), "Tower");
  EXPECT_EQ(copy->Parent(), holder);
  EXPECT_EQ(copy->Layer(), 2);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 3));
  // The local position is kept and the new parent's is added: 10 + 1 = 11 on x.
  EXPECT_EQ(copy->GetTransform().Position(), Vector3(11, 2, 3));
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(2, 2, 2));
  auto* copiedStats = copy->GetComponent<Stats>();
  ASSERT_NE(copiedStats, nullptr);
  EXPECT_NE(copiedStats, stats);
  EXPECT_NE(copiedStats->ObjectId(), stats->ObjectId());
  EXPECT_EQ(copiedStats->power, 7);
  EXPECT_EQ(copiedStats->tag, "arrow");
  // A shared_ptr field is copied as a pointer, so original and clone refer to the same int.
  EXPECT_EQ(copiedStats->shared, stats->shared);
  EXPECT_FALSE(copiedStats->Enabled());
  // Fields are carried over, but running routines are not. The original keeps its own.
  EXPECT_EQ(copiedStats->RunningRoutineCount(), 0u);
  EXPECT_EQ(stats->RunningRoutineCount(), 1u);

  ASSERT_EQ(copy->ChildCount(), 2u);
  EXPECT_EQ(copy->GetChild(0)->Name(), "Body");
  EXPECT_EQ(copy->GetChild(0)->GetTransform().LocalPosition(), Vector3(0, 1, 0));
  EXPECT_NE(copy->Find("Body/Gun"), nullptr);
  EXPECT_FALSE(copy->GetChild(1)->ActiveFlag());
  EXPECT_TRUE(copy->GetChild(0)->ActiveInTree());
  // One OnCreate followed by one OnEnabled: the component is not woken and put to sleep again
  // while the tree is being built.
  EXPECT_EQ(journal_, (std::vector<std::string>{"body:OnCreate", "body:OnEnabled"}));

  // A disabled component wakes when its object is active; its fields were there already.
  copiedStats->power = 9;
  // Changing the clone must leave the original alone, since plain fields are separate copies.
  EXPECT_EQ(stats->power, 7);
  EXPECT_EQ(copiedStats->powerAtCreate, 7);
}

TEST_F(CloneTest, InactiveOriginalsGiveInactiveClonesThatWakeWhenActivated) {
  SceneObject* original = SceneObject::Create("Effect");
  original->AddComponent<Recorder>(&journal_, "fx");
  original->SetActive(false);
  journal_.clear();
  SceneObject* copy = Clone(*original);
  // The clone takes over the inactive flag, and its hooks wait until it is activated for the first
  // time.
  EXPECT_FALSE(copy->ActiveFlag());
  EXPECT_TRUE(journal_.empty());
  copy->SetActive(true);
  EXPECT_EQ(journal_, (std::vector<std::string>{"fx:OnCreate", "fx:OnEnabled"}));
}

TEST_F(CloneTest, RefusesWhatCannotBeCopiedAndLeavesNothingBehind) {
  SceneObject* original = SceneObject::Create("Odd");
  SceneObject* child = SceneObject::Create("Child", original);
  child->AddComponent<Unique>();
  SceneObject* holder = SceneObject::Create("Holder");
  // Caught by hand because the message is examined: it has to name the component type that
  // prevented the copy, even though that component sits on a child.
  try {
    Clone(*original, holder);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Test.Unique"), std::string::npos) << e.what();
  }
  App::Frame(0.02f);
  EXPECT_EQ(holder->ChildCount(), 0u);

  // The target lies inside the tree being copied, so a copy placed there would add to its own
  // source.
  EXPECT_THROW(CloneInto(*original, *child), std::invalid_argument);
  EXPECT_EQ(child->ChildCount(), 0u);
}

TEST_F(CloneTest, TemplatesOfAnObjectCloneItUntilItIsGone) {
  SceneObject* original = SceneObject::Create("Arrow");
  original->AddComponent<Stats>()->power = 3;
  SceneObject::Create("Tip", original);
  original->SetActive(false);
  // The template takes its name and active flag from the object, but refers to it and keeps no
  // copy. The original therefore has to outlive every CreateObject call.
  const auto arrows = ObjectTemplate::FromObject(*original);
  EXPECT_EQ(arrows->Name(), "Arrow");
  EXPECT_FALSE(arrows->Active());

  SceneObject* first = arrows->CreateObject();
  EXPECT_FALSE(first->ActiveFlag());
  EXPECT_EQ(first->GetComponent<Stats>()->power, 3);
  EXPECT_NE(first->Find("Tip"), nullptr);

  Destroy(original);
  App::Frame(0.02f);
  // With the original destroyed there is nothing left to clone, and the template reports this with
  // a logic_error.
  EXPECT_THROW(arrows->CreateObject(), std::logic_error);
}

}  // namespace
}  // namespace engine::testing
