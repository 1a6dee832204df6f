/*
 * Copies object trees depth first. Clone makes an inactive root and calls CloneInto, which copies
 * the components and then calls CopyChildren, which creates each child and calls CloneInto for it
 * in turn. An exception at any depth unwinds to Clone, which destroys the partial copy.
 */
#include "platform/engine/clone.h"

#include <stdexcept>
#include <string>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

void CopyChildren(const SceneObject& original, SceneObject& target) {
  for (std::size_t i = 0; i < original.ChildCount(); ++i) {
    const SceneObject& child = *original.GetChild(i);
    SceneObject* copy = SceneObject::Create(child.Name(), &target);
    copy->SetActive(child.ActiveFlag());
    copy->GetTransform().SetLocalPosition(child.GetTransform().LocalPosition());
    CloneInto(child, *copy);
  }
}

}  // namespace

void CloneInto(const SceneObject& original, SceneObject& target) {
  // A target inside the original would gain children while the original's tree is being walked, so
  // the copying could go on without end.
  if (target.GetTransform().IsChildOf(original.GetTransform())) {
    throw std::invalid_argument("cannot clone '" + original.Name() + "' into itself or its descendant '" +
                                target.Name() + "'");
  }
  target.SetLayer(original.Layer());
  const Transform& from = original.GetTransform();
  target.GetTransform().SetLocalRotation(from.LocalRotation());
  target.GetTransform().SetLocalScale(from.LocalScale());
  for (Component* component : original.Components()) {
    // The target already has its own transform; its rotation and scale were set above, and its
    // position is left to the caller.
    if (component == &from) continue;
    const TypeInfo& type = component->GetType();
    const TypeInfo::Cloner cloner = type.GetCloner();
    if (cloner == nullptr) {
      throw std::invalid_argument("cannot clone '" + original.Name() + "': its component " + type.Name() +
                                  " cannot be copied");
    }
    detail::World::Get().Attach(target, cloner(*component));
  }
  CopyChildren(original, target);
}

SceneObject* Clone(const SceneObject& original, SceneObject* parent) {
  SceneObject* copy = SceneObject::Create(original.Name(), parent);
  copy->SetActive(false);
  try {
    copy->GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
    CloneInto(original, *copy);
  } catch (...) {
    Destroy(copy);
    throw;
  }
  // Activation comes last, once the whole tree is in place, so no component wakes beside siblings
  // or children still to be copied.
  copy->SetActive(original.ActiveFlag());
  return copy;
}

}  // namespace engine
