/*
 * Drives scene objects through creation, activation, frames and destruction and checks which
 * component hooks run, and in what order. Most tests attach a Recorder that writes to the
 * fixture's journal, call App::Frame to let deferred work happen, and compare the journal with the
 * expected list. Creation and enabling happen inside the call that causes them, while first-frame
 * hooks, updates and destruction wait for a frame. The last test covers finding and adding
 * components by type instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine_fixture.h"
#include "platform/engine/ref.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;
using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, HooksRunInEngineOrderAcrossFrames) {
  Journal& j = journal_;
  SceneObject* go = SceneObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  // On an active object both hooks run inside AddComponent, before any frame; OnFirstFrame is left
  // for the next App::Frame.
  EXPECT_EQ(j, (Journal{"a:OnCreate", "a:OnEnabled"}));

  j.clear();
  App::Frame(0.1f);
  EXPECT_EQ(j, (Journal{"a:OnFirstFrame", "a:Update", "a:AfterFrame"}));

  j.clear();
  App::Frame(0.1f);
  EXPECT_EQ(j, (Journal{"a:Update", "a:AfterFrame"}));

  j.clear();
  r->SetEnabled(false);
  App::Frame(0.1f);
  r->SetEnabled(true);
  EXPECT_EQ(j, (Journal{"a:OnDisabled", "a:OnEnabled"}));  // no second OnFirstFrame, no updates while off

  j.clear();
  Destroy(go);
  EXPECT_TRUE(j.empty());  // destruction waits for the end of the frame
  App::Frame(0.1f);
  // A pending destruction does not cost the object its last updates: the frame runs them first and
  // tears down afterwards, disabling before destroying.
  EXPECT_EQ(j, (Journal{"a:Update", "a:AfterFrame", "a:OnDisabled", "a:OnDestroyed"}));
}

TEST_F(LifecycleTest, ActivationDrivesCreateAndEnableThroughTheHierarchy) {
  Journal& j = journal_;
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child", parent);
  EXPECT_TRUE(child->ActiveFlag());
  EXPECT_FALSE(child->ActiveInTree());
  child->AddComponent<Recorder>(&j, "child");
  auto* off = child->AddComponent<Recorder>(&j, "off");
  // OnCreate has not run yet, so this changes only the flag and no OnDisabled is owed.
  off->SetEnabled(false);
  EXPECT_TRUE(j.empty());  // nothing is created on an inactive object

  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"child:OnCreate", "child:OnEnabled", "off:OnCreate"}));  // disabled: created, not enabled

  j.clear();
  parent->SetActive(false);
  // The "off" recorder was created but never enabled, so it gets no OnDisabled: the two hooks come
  // in pairs.
  EXPECT_EQ(j, (Journal{"child:OnDisabled"}));
  App::Frame(0.1f);
  EXPECT_EQ(j, (Journal{"child:OnDisabled"}));  // no OnFirstFrame or Update while inactive

  j.clear();
  parent->SetActive(true);
  App::Frame(0.1f);
  // The object was switched off before its first frame, so OnFirstFrame is still due now. OnCreate
  // is not repeated.
  EXPECT_EQ(j, (Journal{"child:OnEnabled", "child:OnFirstFrame", "child:Update", "child:AfterFrame"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Journal& j = journal_;
  struct Spawner : Component {
    ENGINE_OBJECT_TYPE(Spawner, Component, "Test.Spawner")
    Journal* journal = nullptr;
    // Without this guard the Spawner would add another recorder in the second frame, and its
    // OnCreate would show up in the last check.
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      GetSceneObject()->AddComponent<Recorder>(journal, "late");
    }
  };
  SceneObject* go = SceneObject::Create("go");
  // The journal is set after AddComponent returns, which is early enough because Update first
  // reads it during a frame.
  go->AddComponent<Spawner>()->journal = &j;
  App::Frame(0.1f);
  EXPECT_EQ(j, (Journal{"late:OnCreate", "late:OnEnabled"}));
  j.clear();
  App::Frame(0.1f);
  EXPECT_EQ(j, (Journal{"late:OnFirstFrame", "late:Update", "late:AfterFrame"}));
}

TEST_F(LifecycleTest, ThrowingHookIsReportedAndOthersStillRun) {
  Journal& j = journal_;
  struct Faulty : Component {
    ENGINE_OBJECT_TYPE(Faulty, Component, "Test.Faulty")
    void Update() override { throw std::runtime_error("boom"); }
  };
  SceneObject* go = SceneObject::Create("go");
  go->AddComponent<Faulty>();
  go->AddComponent<Recorder>(&j, "next");
  App::Frame(0.1f);
  EXPECT_EQ(console_.Count("Exception in Test.Faulty.Update of 'go': boom"), 1u);
  // The recorder comes after the faulty component on the same object, yet misses no hook. Its
  // creation hooks are listed too because the journal was not cleared.
  EXPECT_EQ(j, (Journal{"next:OnCreate", "next:OnEnabled", "next:OnFirstFrame", "next:Update", "next:AfterFrame"}));
}

TEST_F(LifecycleTest, EnablePairsStayBalancedWhenHooksToggleState) {
  Journal& j = journal_;
  struct SelfDisabler : Component {
    ENGINE_OBJECT_TYPE(SelfDisabler, Component, "Test.SelfDisabler")
    Journal* journal = nullptr;
    // Switches its own object off while SetActive(true) is still working through the components,
    // so the nested call has to run OnDisabled for this one and keep the outer call from going on
    // to the next.
    void OnEnabled() override {
      journal->push_back("OnEnabled");
      GetSceneObject()->SetActive(false);
    }
    void OnDisabled() override { journal->push_back("OnDisabled"); }
  };
  SceneObject* go = SceneObject::Create("go");
  // Starting inactive delays OnEnabled until the journal is set. On an active object it would run
  // inside AddComponent and write through a null pointer.
  go->SetActive(false);
  auto* c = go->AddComponent<SelfDisabler>();
  c->journal = &j;
  go->AddComponent<Recorder>(&j, "second");
  go->SetActive(true);
  EXPECT_FALSE(go->ActiveInTree());
  // The object went inactive again before the second component's turn: OnCreate never ran for it.
  EXPECT_EQ(j, (Journal{"OnEnabled", "OnDisabled"}));
  EXPECT_FALSE(c->IsLive());
}

TEST_F(LifecycleTest, DestroyIsDeferredAndNullsRefsOfTheWholeTree) {
  Journal& j = journal_;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child", root);
  child->AddComponent<Recorder>(&j, "child");
  Ref<SceneObject> rootRef(root);
  Ref<Recorder> childComp(child->GetComponent<Recorder>());
  Ref<Transform> childTransform(&child->GetTransform());

  Destroy(rootRef);
  Destroy(rootRef);  // twice is harmless
  EXPECT_TRUE(rootRef);
  EXPECT_TRUE(root->IsDestroyRequested());
  EXPECT_EQ(rootRef->Name(), "root");  // still usable until the end of the frame

  App::Frame(0.1f);
  EXPECT_FALSE(rootRef);
  // From here on the test goes through the refs and no longer through the raw pointers. Comparing
  // a ref or calling Get yields null, while -> and * throw NullRefError.
  EXPECT_EQ(rootRef, nullptr);
  EXPECT_EQ(childComp.Get(), nullptr);
  EXPECT_EQ(childTransform.Get(), nullptr);
  EXPECT_THROW(rootRef->Name(), NullRefError);
  EXPECT_THROW(*childComp, NullRefError);
  EXPECT_EQ(j.back(), "child:OnDestroyed");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Journal& j = journal_;
  SceneObject* go = SceneObject::Create("go");
  auto* r = go->AddComponent<Recorder>(&j, "r");
  Ref<Recorder> ref(r);
  Destroy(r);
  // The refusal concerns the Transform alone: it is logged, and the recorder's destruction
  // requested just above still goes ahead.
  Destroy(&go->GetTransform());
  App::Frame(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->Components().size(), 1u);  // the Transform stays
  EXPECT_EQ(console_.Count("Destroy of the Transform of 'go' refused"), 1u);
  EXPECT_EQ(j.back(), "r:OnDestroyed");
}

TEST_F(LifecycleTest, OnDestroyedOnlyForComponentsThatWereCreated) {
  Journal& j = journal_;
  SceneObject* go = SceneObject::Create("sleeper");
  // Inactive before the recorder is added, so OnCreate never runs and there is nothing for
  // OnDestroyed to undo.
  go->SetActive(false);
  go->AddComponent<Recorder>(&j, "s");
  Destroy(go);
  App::Frame(0.1f);
  EXPECT_TRUE(j.empty());
}

TEST_F(LifecycleTest, DestroyCalledFromOnDestroyedIsCarriedOutInTheSameFrame) {
  struct Chain : Component {
    ENGINE_OBJECT_TYPE(Chain, Component, "Test.Chain")
    Ref<SceneObject> next;
    // Runs while the frame is already carrying out destructions. The new request must be picked up
    // by that same pass, since the test allows a single frame for both objects.
    void OnDestroyed() override { Destroy(next); }
  };
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  a->AddComponent<Chain>()->next = b;
  Ref<SceneObject> bRef(b);
  Destroy(a);
  App::Frame(0.1f);
  EXPECT_FALSE(bRef);
}

// Base and Derived have no hooks; they exist so that lookups can ask for a base type and for the
// exact one.
class Base : public Component {
  ENGINE_OBJECT_TYPE(Base, Component, "Test.Base")
};
class Derived : public Base {
  ENGINE_OBJECT_TYPE(Derived, Base, "Test.Derived")
};

TEST_F(LifecycleTest, ComponentsByStaticRuntimeAndRegisteredType) {
  SceneObject* go = SceneObject::Create("go");
  go->AddComponent<Derived>();
  EXPECT_NE(go->GetComponent<Base>(), nullptr);  // a base type finds the derived component
  EXPECT_NE(go->GetComponent(Base::StaticType()), nullptr);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(&go->GetComponent<Derived>()->GetType(), &Derived::StaticType());
  // Every object starts with its Transform, so a search for plain Component meets it before the
  // Derived added later.
  EXPECT_EQ(go->GetComponent(Component::StaticType()), &go->GetTransform());

  // Adding by name goes through the registry, so the type must be registered before the
  // AddComponent call below.
  TypeRegistry::Register<Derived>();
  EXPECT_EQ(TypeRegistry::Find("Test.Derived"), &Derived::StaticType());
  Component* made = go->AddComponent("Test.Derived");
  EXPECT_EQ(go->GetComponents<Derived>().size(), 2u);
  // Results keep the order of adding, which puts the newly made component at index 1.
  EXPECT_EQ(go->GetComponents<Derived>()[1], made);
  EXPECT_THROW(go->AddComponent("Test.Nothing"), std::invalid_argument);
  EXPECT_THROW(go->AddComponent("Engine.Transform"), std::invalid_argument);
  EXPECT_THROW(go->AddComponent(Component::StaticType()), std::invalid_argument);

  SceneObject* child = SceneObject::Create("child", go);
  // A default-made Recorder has no journal, and its hooks then record nothing.
  child->AddComponent<Recorder>();
  child->SetActive(false);
  // The child is inactive, so the search passes over it unless the argument asks for inactive
  // objects too.
  EXPECT_EQ(go->FindComponentBelow<Recorder>(), nullptr);
  EXPECT_NE(go->FindComponentBelow<Recorder>(true), nullptr);
}

}  // namespace
}  // namespace engine::testing
