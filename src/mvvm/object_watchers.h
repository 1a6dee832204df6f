// Watchers that place, show or multiply scene objects.
#pragma once

#include "mvvm/component_watcher.h"
#include "platform/engine/ui/rect_transform.h"

namespace Halvern::MVVM {

class RectPositionWatcher final : public ComponentWatcher<engine::RectTransform>,
                                  public INotifyModelChanged<engine::Vector2> {
  ENGINE_OBJECT_TYPE(RectPositionWatcher, ViewWatcher, "Halvern.MVVM.RectPositionWatcher")

 public:
  void OnModelChanged(engine::Vector2 value) override {
    if (Target) Target->SetAnchoredPosition(value);
  }
};

// Activates or deactivates its own object.
class SceneObjectWatcher final : public ViewWatcher, public INotifyModelChanged<bool> {
  ENGINE_OBJECT_TYPE(SceneObjectWatcher, ViewWatcher, "Halvern.MVVM.SceneObjectWatcher")

 public:
  void OnModelChanged(bool value) override;
};

// Shows `count` children of its own object; the first child is the template that further
// children are copied from. Unused children are deactivated, or destroyed with
// DestroyUnusedChild, except the template, which is only ever deactivated. A destroyed child
// leaves its parent at once, so child counts are true within the frame.
class ChildGroupWatcher final : public ViewWatcher, public INotifyModelChanged<int> {
  ENGINE_OBJECT_TYPE(ChildGroupWatcher, ViewWatcher, "Halvern.MVVM.ChildGroupWatcher")

 public:
  bool DestroyUnusedChild = false;
  void OnModelChanged(int count) override;
};

// A badge of a tower card: shown or hidden by the model, remembering the last model value.
class TowerTips : public ViewWatcher, public INotifyModelChanged<bool> {
  ENGINE_OBJECT_TYPE(TowerTips, ViewWatcher, "Halvern.MVVM.TowerTips")

 public:
  bool IsActive = false;
};

// The forge badge; the card's unlock badge takes precedence.
class TowerForgeTips final : public TowerTips {
  ENGINE_OBJECT_TYPE(TowerForgeTips, TowerTips, "Halvern.MVVM.TowerForgeTips")

 public:
  engine::Ref<TowerTips> UnlockTips;  // the TowerUnlockTips of the same card
  void OnModelChanged(bool value) override;
};

class TowerUnlockTips final : public TowerTips {
  ENGINE_OBJECT_TYPE(TowerUnlockTips, TowerTips, "Halvern.MVVM.TowerUnlockTips")

 public:
  engine::Ref<TowerTips> ForgeTips;  // the TowerForgeTips of the same card
  void OnModelChanged(bool value) override;
};

}  // namespace Halvern::MVVM
