#include "battle/pool/auto_despawn.h"

#include "battle/pool/ez_pool.h"
#include "platform/engine/console.h"

void AutoDespawn::OnEnabled() { StartRoutine(DespawnLater()); }

engine::Routine AutoDespawn::DespawnLater() {
  co_await engine::WaitSeconds(time);
  DespawnSelf();
}

void AutoDespawn::DespawnSelf() {
  // A clone carries its original's lookup: look up again on the object itself.
  if (!lookedUp_ || (poolObject && poolObject->GetSceneObject() != GetSceneObject())) {
    poolObject = GetComponent<PoolObject>();
    lookedUp_ = true;
  }
  if (!poolObject) {
    engine::ConsoleWrite(engine::ConsoleType::Error, "poolobj is null" + Name());
    return;
  }
  if (!poolObject->isPooled) EzPool::Despawn(GetSceneObject());
}
