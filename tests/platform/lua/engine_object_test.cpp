// Engine objects in scripts are weak: they read as the same userdata while alive and raise
// "object destroyed" after the engine destroyed them.
#include <gtest/gtest.h>

#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"
#include "test_types.h"

namespace bindtest {
namespace {

// Empties the engine's global state before and after each test. The destructor body runs before
// the members and the base are destroyed, so the final Reset happens while the VM and the console
// capture still exist.
class EngineObjectTest : public BindingTest {
 protected:
  EngineObjectTest() { engine::App::Reset(); }
  ~EngineObjectTest() override { engine::App::Reset(); }
  engine::ConsoleCapture console_;
};

TEST_F(EngineObjectTest, DestroyedObjectsRaiseInsteadOfDangling) {
  engine::SceneObject* hero = engine::SceneObject::Create("hero");
  vm_->Globals().Set("hero", hero);
  // Leaves t as a global on purpose: later chunks use it to reach the transform after its object
  // is gone.
  EXPECT_EQ(Run("t = hero.Transform return hero.Name .. tostring(Engine.IsNull(hero)) .. tostring(Engine.IsNull(nil))")
                .ToText(),
            "herofalsetrue");
  // rawequal bypasses __eq, so this proves that one native object gives the very same userdata
  // each time, whichever path leads to it.
  EXPECT_EQ(Run("return rawequal(hero, t.SceneObject) and rawequal(t, hero.Transform)").ToText(), "True");
  Run("t.LocalPosition = Engine.Vector3(1, 2, 3)");
  EXPECT_EQ(hero->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(Run("return tostring(t.LocalPosition)").ToText(), "(1, 2, 3)");

  // From here on the native pointer must not be used; the script's userdata can still be asked.
  // The transform goes together with its object, so t turns null as well.
  engine::Destroy(hero);
  engine::App::Frame(0.1f);
  EXPECT_EQ(Run("return Engine.IsNull(hero) and Engine.IsNull(t)").ToText(), "True");
  // Covers a property read, a method call, a read through the transform and a property write,
  // since each must check that the object is alive.
  for (const char* use : {"return hero.Name", "hero:SetActive(false)", "return t.LocalPosition", "hero.Layer = 2"}) {
    SCOPED_TRACE(use);
    EXPECT_NE(ErrorOf(use).find("object destroyed"), std::string::npos) << ErrorOf(use);
  }
}

TEST_F(EngineObjectTest, ScriptsBuildObjectsAndComponents) {
  Run("root = Engine.SceneObject('root') child = Engine.SceneObject('child', root)");
  // Lua's and returns its last operand when the earlier ones are true, so "1" confirms both
  // comparisons as well as the child count.
  EXPECT_EQ(Run("return root:Find('child') == child and child.Parent == root and root.ChildCount").ToText(), "1");
  // A component found by base type comes out as its own type.
  EXPECT_EQ(Run("return getmetatable(child:GetComponent('Engine.Component')).__name").ToText(), "Engine.Transform");
  // A component type can be given as the class itself as well as by its name.
  EXPECT_EQ(Run("return child:GetComponent(Engine.Transform) == child.Transform").ToText(), "True");
  EXPECT_NE(ErrorOf("child:AddComponent('No.Such')").find("unknown component type 'No.Such'"), std::string::npos);
}

}  // namespace
}  // namespace bindtest
