/*
 * Checks how transforms combine with their parents, how reparenting changes placement and
 * activity, and how children are found and ordered. No test here steps a frame: positions,
 * parents, sibling indexes and lifecycle calls are read straight after the call that changes them.
 * The shared fixture supplies the journal and the captured console, which show disabled components
 * and refused requests.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/scene.h"

namespace engine::testing {
namespace {

using TransformTest = EngineTest;

// Rotations leave small float errors, so components are compared within 1e-4 instead of exactly. A
// failure is reported at the lines in this helper, not at the caller's.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementComposesParents) {
  Transform& parent = SceneObject::Create("parent")->GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});  // +z turns to +x
  parent.SetLocalScale({2, 2, 2});
  Transform& child = SceneObject::Create("child", parent.GetSceneObject())->GetTransform();
  child.SetLocalPosition({0, 0, 1});

  // Scale first, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0)
  // and moves by 10 to (12, 0, 0).
  ExpectNear(child.Position(), {12, 0, 0});
  ExpectNear(child.WorldScale(), {2, 2, 2});
  ExpectNear(child.WorldToLocalPoint(child.Position()), {0, 0, 0});
  // The way back undoes the parent: (10, 4, 0) less (10, 0, 0) is (0, 4, 0), the turn about y
  // leaves it as it is, and halving gives (0, 2, 0).
  child.SetPosition({10, 4, 0});
  ExpectNear(child.LocalPosition(), {0, 2, 0});
  ExpectNear(child.EulerAngles(), {0, 90, 0});
  // Facing world zero under a parent turned by 90 needs a local turn of -90, which is read back as
  // 270.
  child.SetEulerAngles({0, 0, 0});
  ExpectNear(child.LocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  SceneObject* a = SceneObject::Create("a");
  a->GetTransform().SetLocalPosition({5, 0, 0});
  a->GetTransform().SetLocalScale({2, 2, 2});
  SceneObject* b = SceneObject::Create("b");
  b->GetTransform().SetLocalPosition({7, 1, 0});

  // By default the world placement is kept and the local one recomputed: (7, 1, 0) less (5, 0, 0)
  // is (2, 1, 0), halved to (1, 0.5, 0). The world scale also stays 1 although the new parent
  // doubles it.
  b->GetTransform().SetParent(&a->GetTransform());
  ExpectNear(b->GetTransform().Position(), {7, 1, 0});
  ExpectNear(b->GetTransform().LocalPosition(), {1, 0.5f, 0});
  ExpectNear(b->GetTransform().WorldScale(), {1, 1, 1});

  // With false the local numbers are kept instead, so (1, 0.5, 0) now reads as the world position.
  // A null parent makes b a root of the scene it was already in.
  b->GetTransform().SetParent(nullptr, false);
  ExpectNear(b->GetTransform().Position(), {1, 0.5f, 0});
  EXPECT_EQ(b->GetScene(), a->GetScene());
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingRefusesCyclesAndUpdatesActivity) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* mid = SceneObject::Create("mid", root);
  SceneObject* leaf = SceneObject::Create("leaf", mid);
  // Hanging root below its own descendant, or below itself, would close a loop. Both calls leave
  // the tree unchanged and log one message apiece instead of throwing.
  root->GetTransform().SetParent(&leaf->GetTransform());
  root->GetTransform().SetParent(&root->GetTransform());
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(console_.Count("SetParent of 'root' refused"), 2u);

  SceneObject* hidden = SceneObject::Create("hidden");
  hidden->SetActive(false);
  leaf->AddComponent<Recorder>(&journal_, "leaf");
  // Activity comes down from every ancestor: leaf is switched off by an object two levels above
  // it, and its component is disabled during the SetParent call.
  mid->GetTransform().SetParent(&hidden->GetTransform());
  EXPECT_FALSE(leaf->ActiveInTree());
  EXPECT_EQ(journal_, (std::vector<std::string>{"leaf:OnCreate", "leaf:OnEnabled", "leaf:OnDisabled"}));
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", root);
  SceneObject* c = SceneObject::Create("c", root);
  SceneObject* deep = SceneObject::Create("deep", b);
  SceneObject::Create("deep", c);

  EXPECT_EQ(root->Find("b/deep"), deep);
  EXPECT_EQ(root->Find("a"), a);
  EXPECT_EQ(root->Find("deep"), nullptr);  // only children by name, not any descendant
  // The empty part after the slash matches no child, so a trailing slash does not fall back to b.
  EXPECT_EQ(root->Find("b/"), nullptr);
  EXPECT_EQ(root->Find("b/deep/x"), nullptr);

  c->GetTransform().MoveToFirst();
  EXPECT_EQ(root->GetChild(0), c);
  // An index past the end is clamped to the last place. The order goes from c, a, b to c, b, a,
  // which puts a at index 2.
  a->GetTransform().SetChildIndex(99);
  EXPECT_EQ(a->GetTransform().GetChildIndex(), 2u);
  EXPECT_EQ(root->GetChild(1), b);
  EXPECT_THROW(root->GetChild(3), std::out_of_range);

  // Root objects are ordered within their scene the same way.
  SceneObject* other = SceneObject::Create("other");
  other->GetTransform().MoveToFirst();
  EXPECT_EQ(root->GetScene()->RootObjects().front(), other);
}

}  // namespace
}  // namespace engine::testing
