// The per-frame hub: every rendered frame it calls the OnUpdate subscribers once, in
// subscription order (the scripts' per-frame functions hang here).
#pragma once

#include "app/singleton_behaviour.h"
#include "core/event.h"

namespace Halvern {

class UpdateManager final : public SingletonBehaviour<UpdateManager> {
  ENGINE_OBJECT_TYPE(UpdateManager, engine::Component, "Halvern.UpdateManager")

 public:
  core::Event<> OnUpdate;

  // Drops every subscriber.
  void Reset() { OnUpdate.Clear(); }

 protected:
  void Update() override { OnUpdate.Raise(); }
};

}  // namespace Halvern
