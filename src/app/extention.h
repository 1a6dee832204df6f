// Component helpers for scene objects and transforms.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_info.h"

namespace Halvern {

class Extention {
 public:
  Extention() = delete;

  // The object's component of type T (or derived from it); one is added when there is none.
  template <typename T>
  static T* RequireComponent(engine::SceneObject& object) {
    if (T* found = object.GetComponent<T>()) return found;
    return object.AddComponent<T>();
  }
  template <typename T>
  static T* RequireComponent(engine::Transform& transform) {
    return RequireComponent<T>(*transform.GetSceneObject());
  }

  // By run-time type; adding throws std::invalid_argument for abstract or unknown types.
  static engine::Component* RequireComponent(engine::SceneObject& object, const engine::TypeInfo& type);
  static engine::Component* RequireComponent(engine::Transform& transform, const engine::TypeInfo& type);
};

}  // namespace Halvern
