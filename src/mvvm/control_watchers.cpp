/*
 * Connects each control's event to the watcher's callback. The subscription is made once, in
 * OnCreate, so Target has to be set by then; one assigned later is not listened to. Handlers stay
 * subscribed, and each checks its Ref to the watcher when an event arrives.
 */
#include "mvvm/control_watchers.h"

namespace Halvern::MVVM {

namespace {

// Forwards a control's value event to the watcher's OnViewChanged while the watcher lives.
template <typename W, typename Event>
void ForwardView(W* watcher, Event& event) {
  // The generic parameter lets one handler serve bool, float, int and string events.
  event.Add([self = engine::Ref<W>(watcher)](auto value) {
    if (self && self->OnViewChanged) self->OnViewChanged(value);
  });
}

}  // namespace

void ToggleWatcher::OnCreate() {
  if (Target) ForwardView(this, Target->onValueChanged);
}

void SliderWatcher::OnCreate() {
  if (Target) ForwardView(this, Target->onValueChanged);
}

void DropdownWatcher::OnCreate() {
  if (Target) ForwardView(this, Target->onValueChanged);
}

void InputFieldWatcher::OnCreate() {
  if (Target) ForwardView(this, Target->onValueChanged);
}

void ButtonWatcher::OnCreate() {
  if (!Target) return;
  Target->onClick.Add([self = engine::Ref<ButtonWatcher>(this)] {
    if (self && self->Callback) self->Callback();
  });
}

void ToggleActionWatcher::OnCreate() {
  if (!Target) return;
  Target->onValueChanged.Add([self = engine::Ref<ToggleActionWatcher>(this)](bool on) {
    if (self && self->Callback) self->Callback(on);
  });
}

}  // namespace Halvern::MVVM
