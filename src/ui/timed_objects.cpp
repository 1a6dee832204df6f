/*
 * Runs the timers behind both components as routines started on the component itself.
 */
#include "ui/timed_objects.h"

#include "platform/engine/scene_object.h"
#include "ui/asset_address_loader.h"

namespace Halvern {

namespace {

engine::Routine HideAfter(float seconds, engine::SceneObject* object) {
  co_await engine::WaitSeconds(seconds);
  object->SetActive(false);
}

engine::Routine EndAfter(float seconds, engine::SceneObject* object) {
  co_await engine::WaitSeconds(seconds);
  // The loader is asked first so that it also forgets the id; false means the object is not its
  // own.
  if (!AssetAddressLoader::ReleaseInstance(object)) engine::Destroy(object);
}

}  // namespace

void HideOnce::OnEnabled() { wait_ = StartRoutine(HideAfter(TTL, GetSceneObject())); }

void HideOnce::OnDisabled() {
  StopRoutine(wait_);
  engine::SceneObject* object = GetSceneObject();
  // Skipped when the timer has already cleared the flag or the object is being destroyed.
  if (!object->IsDestroyRequested() && object->ActiveFlag()) object->SetActive(false);
}

void SelfDestruct::OnCreate() { StartRoutine(EndAfter(TTL, GetSceneObject())); }

}  // namespace Halvern
