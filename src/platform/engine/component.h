// Component: behaviour attached to a scene object. The engine calls the lifecycle hooks below,
// each at most in this order for one component:
//
//   Awake      once, when the component first exists on an object that is active in the
//              hierarchy (at AddComponent, or later when the object becomes active);
//   OnEnable   each time it becomes enabled and its object active in the hierarchy;
//   Start      once, before its first Update: in the update phase of the next frame that
//              begins with it enabled;
//   Update     every frame while enabled and active (after Start);
//   LateUpdate every frame after all updates and routines, under the same condition;
//   OnDisable  each time it stops being enabled and active, and before destruction;
//   OnDestroy  once, when it is destroyed (end of the frame of Destroy(), or on scene unload),
//              only if Awake ran.
//
// OnEnable and OnDisable always alternate. A hook that throws is reported on the console as an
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
  bool IsActiveAndEnabled() const { return live_; }

  template <typename T>
  T* GetComponent() const {
    static_assert(std::is_same_v<typename T::ThisType, T>, "the type lacks ENGINE_OBJECT_TYPE");
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  Component* GetComponent(const TypeInfo& type) const;

 protected:
  // A clone keeps the enabled flag and nothing of the original's place in the world.
  Component(const Component& original) : Object(original), RoutineHost(original), enabled_(original.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool CanStartRoutines(std::string& why) const override;
  std::string RoutineOwnerName() const override;

 private:
  friend class detail::World;

  SceneObject* object_ = nullptr;
  std::size_t updateSlot_ = 0;  // index in the world's update list
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool dying_ = false;
};

}  // namespace engine
