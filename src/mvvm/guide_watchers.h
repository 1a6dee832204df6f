// Watchers of the tutorial finger and of toggle views.
#pragma once

#include <string>

#include "mvvm/component_watcher.h"
#include "ui/guide_finger.h"
#include "ui/toggle_view.h"

namespace Halvern::MVVM {

// Empty: RemoveTarget(); otherwise points the finger at the object found at that path.
class GuideFingerTargetWatcher final : public ComponentWatcher<GuideFinger>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(GuideFingerTargetWatcher, ViewWatcher, "Halvern.MVVM.GuideFingerTargetWatcher")

 public:
  void OnModelChanged(std::string value) override;
};

// Reports the finger's click count whenever it changes.
class GuideFingerClickWatcher final : public ComponentWatcher<GuideFinger>, public INotifyViewChanged<int> {
  ENGINE_OBJECT_TYPE(GuideFingerClickWatcher, ViewWatcher, "Halvern.MVVM.GuideFingerClickWatcher")

 protected:
  void OnCreate() override;
};

// Toggle(value); without a target, the ToggleView of its own object, taken once and kept.
class ToggleViewWatcher final : public ComponentWatcher<ToggleView>, public INotifyModelChanged<bool> {
  ENGINE_OBJECT_TYPE(ToggleViewWatcher, ViewWatcher, "Halvern.MVVM.ToggleViewWatcher")

 public:
  void OnModelChanged(bool value) override;
};

// The object at a path of names from a root object of a loaded scene ("Canvas/Panel/Ok"), or
// null.
engine::SceneObject* FindObjectByPath(const std::string& path);

}  // namespace Halvern::MVVM
