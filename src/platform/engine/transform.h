// Transform: every scene object's placement (local position, rotation, scale) and its place in
// the hierarchy (parent, children in order). Each object has exactly one, created with it.
// World values compose the parents' placements; setting a world value adjusts the local one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/vector3.h"

namespace engine {

class Scene;

class Transform final : public Component {
  ENGINE_OBJECT_TYPE(Transform, Component, "Engine.Transform")

 public:
  Transform() = default;
  // Every object makes its own Transform; cloning copies the placement, not the component.
  Transform(const Transform&) = delete;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation_ = Quaternion::Euler(deg); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  // World scale, ignoring the skew that rotated non-uniform parents would add.
  Vector3 WorldScale() const;

  // Local point of this transform to world space, and back.
  Vector3 LocalToWorldPoint(Vector3 local) const;
  Vector3 WorldToLocalPoint(Vector3 world) const;
  Vector3 LocalToWorldDirection(Vector3 local) const { return Rotation() * local; }

  Transform* Parent() const { return parent_; }
  Transform* Root();
  // Makes this a child of parent (null: a root object of its scene), last among its siblings.
  // With keepWorldPosition the world placement is kept, otherwise the local one. Parenting to
  // itself or a descendant is refused with a console error; objects being destroyed cannot move.
  void SetParent(Transform* parent, bool keepWorldPosition = true);
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return children_.size(); }
  // Throws std::out_of_range for a bad index.
  Transform* GetChild(std::size_t index) const;
  // The descendant reached by a name or a "a/b/c" path of child names (first match at each
  // step), or null.
  Transform* Find(std::string_view path) const;

  // Position among the siblings (the parent's children, or the scene's root objects).
  std::size_t GetChildIndex() const;
  // Clamped to the sibling range.
  void SetChildIndex(std::size_t index);
  void MoveToFirst() { SetChildIndex(0); }
  void MoveToLast();

 private:
  friend class detail::World;
  friend class SceneObject;
  std::vector<Transform*>& Siblings() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  Scene* scene_ = nullptr;  // for root transforms: the scene whose root list holds it
  std::vector<Transform*> children_;
};

}  // namespace engine
