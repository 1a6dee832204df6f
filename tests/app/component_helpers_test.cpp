/*
 * Tests the helpers that look up a component and that add one when it is missing, both by template
 * type and by runtime type. The fixture gives each test a fresh scene object, which the tests pass
 * in directly or through one of its components. Teardown destroys that object and runs a frame, so
 * nothing is left for the next test.
 */
#include <gtest/gtest.h>

#include "app/extention.h"
#include "app/util.h"
#include "platform/engine/app.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace {

using Halvern::Extention;
using Halvern::Util;

class Marker : public engine::Component {
  ENGINE_OBJECT_TYPE(Marker, engine::Component, "AppTest.Marker")
};

// Derives from Marker, so a lookup for Marker has to find it too.
class SubMarker final : public Marker {
  ENGINE_OBJECT_TYPE(SubMarker, Marker, "AppTest.SubMarker")
};

class Other final : public engine::Component {
  ENGINE_OBJECT_TYPE(Other, engine::Component, "AppTest.Other")
};

class ComponentHelpersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Destroy(objectRef);
    // Destruction waits for the end of a frame, so one has to run here.
    engine::App::Frame(0.01f);
  }
  engine::SceneObject* object = engine::SceneObject::Create("Helpers");
  // Must stay declared after object: members are initialised in declaration order and this one
  // reads it.
  engine::Ref<engine::SceneObject> objectRef{object};
};

TEST_F(ComponentHelpersTest, TryGetComponentLooksOnTheObjectOfAComponent) {
  engine::SceneObject* elsewhere = engine::SceneObject::Create("Elsewhere");
  Marker* marker = elsewhere->AddComponent<Marker>();  // a stale value that must be cleared
  engine::Destroy(elsewhere);
  EXPECT_FALSE(Util::TryGetComponent(object, marker));
  EXPECT_EQ(marker, nullptr);

  SubMarker* added = object->AddComponent<SubMarker>();
  EXPECT_TRUE(Util::TryGetComponent(object, marker));
  EXPECT_EQ(marker, added);
  marker = nullptr;
  // The transform is only a starting point: the search covers the object that owns it.
  EXPECT_TRUE(Util::TryGetComponent(&object->GetTransform(), marker));
  EXPECT_EQ(marker, added);

  engine::Component* found = nullptr;
  EXPECT_TRUE(Util::TryGetComponent(object, Marker::StaticType(), found));
  EXPECT_EQ(found, added);
  EXPECT_TRUE(Util::TryGetComponent(&object->GetTransform(), SubMarker::StaticType(), found));
  EXPECT_EQ(found, added);
  // found still holds added from the lookup before, so the null below shows that a miss overwrites
  // it.
  EXPECT_FALSE(Util::TryGetComponent(added, Other::StaticType(), found));
  EXPECT_EQ(found, nullptr);

  const engine::SceneObject* none = nullptr;
  const engine::Component* noComponent = nullptr;
  // marker also still points at added; a null start has to clear it as well.
  EXPECT_FALSE(Util::TryGetComponent(none, marker));
  EXPECT_FALSE(Util::TryGetComponent(noComponent, Marker::StaticType(), found));
  EXPECT_EQ(marker, nullptr);
}

TEST_F(ComponentHelpersTest, RequireComponentAddsOnlyWhenMissing) {
  Marker* marker = Extention::RequireComponent<Marker>(*object);
  ASSERT_NE(marker, nullptr);
  // Getting the same pointer back proves the existing Marker was reused, whichever overload was
  // called.
  EXPECT_EQ(Extention::RequireComponent<Marker>(object->GetTransform()), marker);
  EXPECT_EQ(Extention::RequireComponent(*object, Marker::StaticType()), marker);

  engine::Component* other = Extention::RequireComponent(object->GetTransform(), Other::StaticType());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetType().Name(), "AppTest.Other");
  EXPECT_EQ(Extention::RequireComponent<Other>(*object), other);
  EXPECT_EQ(object->Components().size(), 3u);  // Transform, Marker, Other
}

}  // namespace
