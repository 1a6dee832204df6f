/*
 * Finds a component by run-time type or adds it; the transform overload hands its scene object to
 * the other one.
 */
#include "app/extention.h"

namespace Halvern {

engine::Component* Extention::RequireComponent(engine::SceneObject& object, const engine::TypeInfo& type) {
  if (engine::Component* found = object.GetComponent(type)) return found;
  return object.AddComponent(type);
}

engine::Component* Extention::RequireComponent(engine::Transform& transform, const engine::TypeInfo& type) {
  return RequireComponent(*transform.GetSceneObject(), type);
}

}  // namespace Halvern
