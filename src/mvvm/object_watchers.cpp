/*
 * Switches objects on and off and keeps a group of children at a wanted count. The two tower
 * badges consult each other's IsActive, so either may be updated first.
 */
#include "mvvm/object_watchers.h"

#include "app/log.h"
#include "platform/engine/object_clone.h"
#include "platform/engine/scene_object.h"

namespace Halvern::MVVM {

void SceneObjectWatcher::OnModelChanged(bool value) { GetSceneObject()->SetActive(value); }

void ChildGroupWatcher::OnModelChanged(int count) {
  engine::SceneObject& object = *GetSceneObject();
  const std::size_t n = object.ChildCount();
  const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
  // Without a first child there is nothing to copy.
  if (wanted > n && n == 0) {
    Log::Error(object.Name(), "ChildGroupWatcher needs a template child to show", count, "children");
    return;
  }
  for (std::size_t i = 0; i < wanted; ++i) {
    engine::SceneObject* child = i < n ? object.GetChild(i) : engine::CloneObject(*object.GetChild(0), &object);
    child->SetActive(true);
  }
  // Runs from the end because removing a child shifts later indices: with 5 children and 2 wanted
  // it handles 4, 3, then 2.
  for (std::size_t i = n; i-- > wanted;) {
    engine::SceneObject* child = object.GetChild(i);
    if (DestroyUnusedChild && i != 0) {
      child->GetTransform().SetParent(nullptr, false);
      engine::Destroy(child);
    } else {
      child->SetActive(false);
    }
  }
}

void TowerForgeTips::OnModelChanged(bool value) {
  IsActive = value;
  GetSceneObject()->SetActive(value && !(UnlockTips && UnlockTips->IsActive));
}

void TowerUnlockTips::OnModelChanged(bool value) {
  IsActive = value;
  GetSceneObject()->SetActive(value);
  // Hiding the unlock badge brings back a forge badge whose model value is still true.
  if (ForgeTips && ForgeTips->IsActive) ForgeTips->GetSceneObject()->SetActive(!value);
}

}  // namespace Halvern::MVVM
