// The test binary never resets the engine: singletons live for the whole process, so every test
// uses a singleton type of its own and cleans up the objects it makes.
#include "app/singleton_behaviour.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace {

// Each number makes a separate class with a separate singleton base, so one test's instance, or
// its destruction, cannot affect another test.
template <int N>
class Probe final : public Halvern::SingletonBehaviour<Probe<N>> {
  ENGINE_OBJECT_TYPE(Probe, engine::Component, "AppTest.Probe" + std::to_string(N))

 public:
  int awakeCount = 0;
  // Points at a counter owned by the test, because the probe itself is gone by the time the count
  // is read. Null means nobody is counting.
  int* destroyedCounter = nullptr;

 protected:
  void OnAwake() override { ++awakeCount; }
  void OnSingletonDestroy() override {
    if (destroyedCounter != nullptr) ++*destroyedCounter;
  }
};

// Scene loads and destruction asked for earlier take effect when a frame runs.
void Frame() { engine::App::Frame(1.0f / 30.0f); }

TEST(SingletonTest, InstanceCreatesOneNamedObjectThatSurvivesSceneLoads) {
  using P = Probe<1>;
  engine::SceneManager::Register("AppTest.Empty", [](engine::Scene&) {});
  P* first = P::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(P::Instance(), first);
  EXPECT_EQ(first->awakeCount, 1);
  EXPECT_EQ(first->GetSceneObject()->Name(), "AppTest.Probe1 (Singleton)");
  EXPECT_TRUE(first->GetSceneObject()->SurvivesSceneChange());

  // The Ref notices if the object is destroyed, which the raw pointer could not show.
  engine::Ref<P> ref(first);
  // A replacing load drops the objects of the old scene unless they are marked to survive.
  engine::SceneManager::LoadScene("AppTest.Empty", engine::SceneLoad::Replace);
  Frame();
  Frame();
  EXPECT_TRUE(ref);
  EXPECT_EQ(P::Instance(), first);
  // Still one: the load neither woke the instance again nor replaced it.
  EXPECT_EQ(first->awakeCount, 1);
}

TEST(SingletonTest, APlacedComponentBecomesTheInstanceAndADuplicateIsDestroyed) {
  using P = Probe<2>;
  engine::ConsoleCapture console;
  engine::SceneObject* placed = engine::SceneObject::Create("Placed");
  // Adding the component is enough to claim the role: its object is renamed and kept across scenes
  // before Instance is ever called.
  P* original = placed->AddComponent<P>();
  EXPECT_EQ(placed->Name(), "AppTest.Probe2 (Singleton)");
  EXPECT_TRUE(placed->SurvivesSceneChange());
  EXPECT_EQ(P::Instance(), original);

  engine::SceneObject* other = engine::SceneObject::Create("Other");
  engine::Ref<engine::SceneObject> otherRef(other);
  P* duplicate = other->AddComponent<P>();
  // The duplicate can still be read, since its destruction waits for the end of the frame. It was
  // turned away before OnAwake and its object kept its own name.
  EXPECT_EQ(duplicate->awakeCount, 0);
  EXPECT_EQ(other->Name(), "Other");
  EXPECT_EQ(console.Count("AppTest.Probe2 (Singleton) already exists"), 1u);
  const auto lines = console.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().type, engine::ConsoleType::Warning);

  Frame();
  EXPECT_FALSE(otherRef);  // the duplicate's whole object went at the end of the frame
  EXPECT_EQ(P::Instance(), original);
  EXPECT_EQ(original->awakeCount, 1);
  // The end of a duplicate must not count as the end of the singleton, or Instance would warn and
  // return null from here on.
  EXPECT_EQ(console.Count("already destroyed"), 0u);
}

TEST(SingletonTest, AfterDestructionInstanceWarnsAndReturnsNullForGood) {
  using P = Probe<3>;
  engine::ConsoleCapture console;
  int destroyed = 0;
  P* instance = P::Instance();
  // Has to be set before the frame that destroys the probe, when the count is made.
  instance->destroyedCounter = &destroyed;
  engine::Destroy(instance->GetSceneObject());
  EXPECT_EQ(P::Instance(), instance);  // destruction waits for the end of the frame
  Frame();
  EXPECT_EQ(destroyed, 1);

  EXPECT_EQ(P::Instance(), nullptr);
  EXPECT_EQ(console.Count("[Singleton] Instance 'AppTest.Probe3' already destroyed. Returning null."), 1u);
  EXPECT_EQ(P::Instance(), nullptr);
  // The count adds up over both calls: the warning is repeated each time, and no new instance is
  // made.
  EXPECT_EQ(console.Count("already destroyed"), 2u);
}

}  // namespace
