// Watchers of an animator: play a state, enable it, report the end of an animation.
#pragma once

#include <functional>
#include <string>

#include "mvvm/component_watcher.h"
#include "platform/engine/anim/animator.h"

namespace Halvern::MVVM {

// Plays the named state from its start (any layer); an empty name does nothing.
class AnimatorWatcher final : public ComponentWatcher<engine::Animator>, public INotifyModelChanged<std::string> {
  ENGINE_OBJECT_TYPE(AnimatorWatcher, ViewWatcher, "Halvern.MVVM.AnimatorWatcher")

 public:
  void OnModelChanged(std::string value) override {
    if (Target && !value.empty()) Target->Play(value, -1, 0);
  }
};

class AnimatorEnableWatcher final : public ComponentEnableWatcher<engine::Animator> {
  ENGINE_OBJECT_TYPE(AnimatorEnableWatcher, ViewWatcher, "Halvern.MVVM.AnimatorEnableWatcher")
};

// On the animation's finish event: resets the animator to its default state, then Callback().
class AnimatorFinishWatcher final : public ComponentWatcher<engine::Animator>,
                                    public INotifyUserAction<std::function<void()>> {
  ENGINE_OBJECT_TYPE(AnimatorFinishWatcher, ViewWatcher, "Halvern.MVVM.AnimatorFinishWatcher")

 protected:
  void OnCreate() override;
};

}  // namespace Halvern::MVVM
