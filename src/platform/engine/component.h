// Component: behaviour attached to a scene object. The engine calls the lifecycle hooks below,
// each at most in this order for one component:
//
//   OnCreate      once, when the component first exists on an object that is active in the
//                 hierarchy (at AddComponent, or later when the object becomes active);
//   OnEnabled     each time it becomes enabled and its object active in the hierarchy;
//   OnFirstFrame  once, before its first Update: in the update phase of the next frame that
//                 begins with it enabled;
//   Update        every frame while enabled and active (after OnFirstFrame);
//   AfterFrame    every frame after all updates and routines, under the same condition;
//   OnDisabled    each time it stops being enabled and active, and before destruction;
//   OnDestroyed   once, when it is destroyed (end of the frame of Destroy(), or on scene unload),
//                 only if OnCreate ran.
//
// OnEnabled and OnDisabled always alternate. A hook that throws is reported on the console as an
// error; the engine carries on with the next component.
//
// Routines started on a component stop when it is destroyed or its object is deactivated
// (not when the component is merely disabled); they cannot start while the object is inactive.
#pragma once

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/type_info.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object, public RoutineHost {
  ENGINE_OBJECT_TYPE(Component, Object, "Engine.Component")

 public:
  Component() = default;
  ~Component() override = default;

  // The object this component is attached to (null only for a component never attached).
  SceneObject* GetSceneObject() const { return object_; }
  // Throws std::logic_error for a component never attached.
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy: the state in which it gets updates.
  bool IsLive() const { return live_; }

  template <typename T>
  T* GetComponent() const {
    static_assert(std::is_same_v<typename T::ThisType, T>, "the type lacks ENGINE_OBJECT_TYPE");
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  Component* GetComponent(const TypeInfo& type) const;

 protected:
  // A clone keeps the enabled flag and nothing of the original's place in the world. Derived
  // types are cloned through their own copy constructor (clone.h); a type whose members cannot
  // or must not be copied (unique_ptr containers, owned handles) deletes its copy constructor.
  Component(const Component& original) : Object(original), RoutineHost(original), enabled_(original.enabled_) {}

  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void Update() {}
  virtual void AfterFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  bool CanStartRoutines(std::string& why) const override;
  std::string RoutineOwnerName() const override;

 private:
  friend class detail::World;

  SceneObject* object_ = nullptr;
  std::size_t updateSlot_ = 0;  // index in the world's update list
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnabled delivered and not yet matched by OnDisabled
  bool started_ = false;
  bool startQueued_ = false;
  bool dying_ = false;
};

}  // namespace engine
