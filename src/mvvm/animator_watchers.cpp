/*
 * Subscribes at creation and rebinds the animator before Callback runs, so the callback starts
 * from the default state.
 */
#include "mvvm/animator_watchers.h"

namespace Halvern::MVVM {

void AnimatorFinishWatcher::OnCreate() {
  if (!Target) return;
  Target->onFinished.Add([self = engine::Ref<AnimatorFinishWatcher>(this)](const std::string&) {
    if (!self) return;
    if (self->Target) self->Target->Rebind();
    if (self->Callback) self->Callback();
  });
}

}  // namespace Halvern::MVVM
