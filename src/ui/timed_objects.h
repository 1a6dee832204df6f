// Components that end their object's visibility or life after a time.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Halvern {

// Deactivates its object TTL seconds (game time) after it is enabled; disabling it cancels the
// wait and deactivates the object at once.
class HideOnce : public engine::Component {
  ENGINE_OBJECT_TYPE(HideOnce, engine::Component, "Halvern.HideOnce")

 public:
  float TTL = 2;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::RoutineHandle wait_;
};

// TTL seconds after it is created, gives its object back to the asset loader when it was
// instantiated through it, and destroys it otherwise.
class SelfDestruct : public engine::Component {
  ENGINE_OBJECT_TYPE(SelfDestruct, engine::Component, "Halvern.SelfDestruct")

 public:
  float TTL = 0;

 protected:
  void OnCreate() override;
};

}  // namespace Halvern
