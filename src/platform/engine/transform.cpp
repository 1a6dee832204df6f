/*
 * Computes world placement by walking up the parent chain on every read, and turns world values
 * into local ones by undoing that chain. Nothing is cached, so a change to a parent shows in the
 * next read of its descendants. Reparenting is handed to World, while reordering edits the sibling
 * list in place.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {

Vector3 Transform::LocalToWorldPoint(Vector3 local) const {
  // Scale applies first, then rotation, then position, and the parent maps the result further.
  // With no rotation, scale 2 and position (1, 0, 0), local (3, 0, 0) becomes (7, 0, 0).
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ != nullptr ? parent_->LocalToWorldPoint(p) : p;
}

Vector3 Transform::WorldToLocalPoint(Vector3 world) const {
  // Ancestors are undone first, then position, rotation and scale: the reverse order of
  // LocalToWorldPoint.
  Vector3 p = parent_ != nullptr ? parent_->WorldToLocalPoint(world) : world;
  Vector3 d = localRotation_.Inverse() * (p - localPosition_);
  // A scale of 0 flattens its axis, so the lost coordinate comes back as 0 instead of infinity or
  // NaN.
  auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {divide(d.x, localScale_.x), divide(d.y, localScale_.y), divide(d.z, localScale_.z)};
}

Vector3 Transform::Position() const {
  return parent_ != nullptr ? parent_->LocalToWorldPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ != nullptr ? parent_->WorldToLocalPoint(world) : world;
}

Quaternion Transform::Rotation() const {
  return parent_ != nullptr ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse must stand on the left.
  // Normalizing keeps rounding errors from building up.
  localRotation_ = parent_ != nullptr ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vector3 Transform::WorldScale() const {
  return parent_ != nullptr ? Vector3::Scale(parent_->WorldScale(), localScale_) : localScale_;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
  detail::World::Get().SetParent(*this, parent, keepWorldPosition);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("child index " + std::to_string(index) + " of '" + Name() + "' is out of range (" +
                            std::to_string(children_.size()) + " children)");
  }
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (true) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The search does not backtrack: with two children named "a" of which only the second has a
    // "b", "a/b" gives null. An empty step, as in "a//b", looks for a child with an empty name.
    for (Transform* child : at->children_) {
      if (child->Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    if (slash == std::string_view::npos) return const_cast<Transform*>(next);
    at = next;
    path.remove_prefix(slash + 1);
  }
}

std::vector<Transform*>& Transform::Siblings() const {
  // A root needs scene_ to be set, since its siblings are the scene's roots.
  return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

std::size_t Transform::GetChildIndex() const {
  const auto& siblings = Siblings();
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetChildIndex(std::size_t index) {
  auto& siblings = Siblings();
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(GetChildIndex()));
  // Clamped after the removal, when the list is one shorter: among three siblings, index 5 becomes
  // 2, the last place. MoveToLast relies on this when it passes the full count.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::MoveToLast() { SetChildIndex(Siblings().size()); }

}  // namespace engine
