/*
 * Answers a component's questions through the object it is attached to, and passes enabling on to
 * the world, which can then deliver the lifecycle hooks.
 */
#include "platform/engine/component.h"

#include <stdexcept>

#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {

Transform& Component::GetTransform() const {
  if (object_ == nullptr) throw std::logic_error("a component that is not attached to an object has no Transform");
  return object_->GetTransform();
}

const std::string& Component::Name() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string unattached;
  return object_ != nullptr ? object_->Name() : unattached;
}

void Component::SetEnabled(bool enabled) { detail::World::Get().SetEnabled(*this, enabled); }

Component* Component::GetComponent(const TypeInfo& type) const {
  return object_ != nullptr ? object_->GetComponent(type) : nullptr;
}

bool Component::CanStartRoutines(std::string& why) const {
  // This check comes first because the later ones read object_. The first reason that applies is
  // the one written to why; on success why is left untouched.
  if (object_ == nullptr) {
    why = "the component is not attached to an object";
    return false;
  }
  if (dying_) {
    why = "the component is being destroyed";
    return false;
  }
  if (!object_->ActiveInTree()) {
    why = "the object '" + object_->Name() + "' is inactive";
    return false;
  }
  return true;
}

std::string Component::RoutineOwnerName() const { return GetType().Name() + " on '" + Name() + "'"; }

}  // namespace engine
