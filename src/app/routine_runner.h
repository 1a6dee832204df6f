// Host for long-lived routines that belong to no particular object (downloads, fades).
#pragma once

#include "app/singleton_behaviour.h"

namespace Halvern {

class RoutineRunner final : public SingletonBehaviour<RoutineRunner> {
  ENGINE_OBJECT_TYPE(RoutineRunner, engine::Component, "Halvern.RoutineRunner")

 public:
  // Stops every routine started here.
  void Reset() { StopAllRoutines(); }
};

}  // namespace Halvern
