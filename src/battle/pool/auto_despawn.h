// AutoDespawn: returns its object to its pool `time` seconds of game time after each
// activation. The wait is a routine of this component, so it ends when the object is
// deactivated: a despawn due for one use never reaches the next use of the same instance.
#pragma once

#include "battle/pool/pool_object.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class AutoDespawn final : public engine::Component {
  ENGINE_OBJECT_TYPE(AutoDespawn, engine::Component, "AutoDespawn")

 public:
  float time = 2;
  engine::Ref<PoolObject> poolObject;

  // Despawns the object now unless it is already waiting in its pool; logs an error when the
  // object is not a pooled instance.
  void DespawnSelf();

 protected:
  void OnEnabled() override;

 private:
  engine::Routine DespawnLater();
  bool lookedUp_ = false;
};
