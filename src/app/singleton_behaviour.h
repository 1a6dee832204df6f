// SingletonBehaviour<T>: a process-wide component, T being the derived component itself.
//
// Instance() returns the live instance, creating it on an object of its own the first time.
// A singleton placed on an object by other means (a scene, AddComponent) becomes the instance
// when it wakes, unless one already exists: then the newcomer's object is destroyed. The
// instance's object is renamed "<qualified type name> (Singleton)" and survives scene changes.
// Once the instance has been destroyed, Instance() warns and returns null for the rest of the
// process; callers must cope with null.
//
// Derived types do their set-up in OnAwake() and their tear-down in OnSingletonDestroy(); the
// engine's OnCreate and OnDestroyed hooks are taken here so the statics always stay right.
#pragma once

#include <string>

#include "app/log.h"
#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace Halvern {

template <typename T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* Instance() {
    if (shutdown_) {
      Log::Warnf("[Singleton] Instance '{0}' already destroyed. Returning null.", TypeName());
      return nullptr;
    }
    if (instance_ == nullptr) {
      engine::SceneObject* object = engine::SceneObject::Create(ObjectName());
      T* created = object->AddComponent<T>();
      // OnCreate ran inside AddComponent and normally stored the instance already.
      instance_ = created;
      object->SetSurvivesSceneChange(true);
    }
    return instance_;
  }

 protected:
  virtual void OnAwake() {}
  virtual void OnSingletonDestroy() {}

  void OnCreate() final {
    if (instance_ != nullptr && instance_ != this) {
      Log::Warnf("{0} (Singleton) already exists", TypeName());
      engine::Destroy(GetSceneObject());
      return;
    }
    GetSceneObject()->SetName(ObjectName());
    instance_ = static_cast<T*>(this);
    OnAwake();
    GetSceneObject()->SetSurvivesSceneChange(true);
  }

  void OnDestroyed() final {
    if (instance_ != this) return;
    instance_ = nullptr;
    shutdown_ = true;
    OnSingletonDestroy();
  }

 private:
  static const std::string& TypeName() { return T::StaticType().Name(); }
  static std::string ObjectName() { return TypeName() + " (Singleton)"; }

  static inline bool shutdown_ = false;
  static inline T* instance_ = nullptr;
};

}  // namespace Halvern
