// Watchers that drive one control or component, set in the scene as `Target`.
#pragma once

#include "mvvm/view_watcher.h"
#include "platform/engine/ref.h"

namespace Halvern::MVVM {

template <typename T>
class ComponentWatcher : public ViewWatcher {
 public:
  engine::Ref<T> Target;
};

// Sets the target's enabled flag to the model value.
template <typename T>
class ComponentEnableWatcher : public ViewWatcher, public INotifyModelChanged<bool> {
 public:
  engine::Ref<T> Target;
  void OnModelChanged(bool value) override {
    if (Target) Target->SetEnabled(value);
  }
};

}  // namespace Halvern::MVVM
