// Watchers of the user's controls: two-way ones (the model sets the value, the user's changes go
// to OnViewChanged) and report-only ones (Callback). They subscribe to their control when the
// watcher is created; with no callback set by the script, an event is dropped.
#pragma once

#include <functional>
#include <string>

#include "mvvm/component_watcher.h"
#include "platform/engine/ui/selectable.h"

namespace Halvern::MVVM {

class ToggleWatcher final : public ComponentWatcher<engine::Toggle>,
                            public INotifyModelChanged<bool>,
                            public INotifyViewChanged<bool> {
  ENGINE_OBJECT_TYPE(ToggleWatcher, ViewWatcher, "Halvern.MVVM.ToggleWatcher")

 public:
  void OnModelChanged(bool value) override {
    if (Target) Target->isOn = value;
  }

 protected:
  void OnCreate() override;
};

class SliderWatcher final : public ComponentWatcher<engine::Slider>,
                            public INotifyModelChanged<float>,
                            public INotifyViewChanged<float> {
  ENGINE_OBJECT_TYPE(SliderWatcher, ViewWatcher, "Halvern.MVVM.SliderWatcher")

 public:
  void OnModelChanged(float value) override {
    if (Target) Target->SetValue(value);
  }

 protected:
  void OnCreate() override;
};

class DropdownWatcher final : public ComponentWatcher<engine::Dropdown>,
                              public INotifyModelChanged<int>,
                              public INotifyViewChanged<int> {
  ENGINE_OBJECT_TYPE(DropdownWatcher, ViewWatcher, "Halvern.MVVM.DropdownWatcher")

 public:
  void OnModelChanged(int value) override {
    if (Target) Target->SetValue(value);
  }

 protected:
  void OnCreate() override;
};

class InputFieldWatcher final : public ComponentWatcher<engine::InputField>,
                                public INotifyModelChanged<std::string>,
                                public INotifyViewChanged<std::string> {
  ENGINE_OBJECT_TYPE(InputFieldWatcher, ViewWatcher, "Halvern.MVVM.InputFieldWatcher")

 public:
  void OnModelChanged(std::string value) override {
    if (Target) Target->text = std::move(value);
  }

 protected:
  void OnCreate() override;
};

// Replaces the options by the strings of the table's array part (none for a missing table).
class DropdownOptionsWatcher final : public ComponentWatcher<engine::Dropdown>, public INotifyModelChanged<ModelStrings> {
  ENGINE_OBJECT_TYPE(DropdownOptionsWatcher, ViewWatcher, "Halvern.MVVM.DropdownOptionsWatcher")

 public:
  void OnModelChanged(ModelStrings value) override {
    if (!Target) return;
    Target->ClearOptions();
    Target->AddOptions(value.items);
  }
};

class ButtonWatcher final : public ComponentWatcher<engine::Button>, public INotifyUserAction<std::function<void()>> {
  ENGINE_OBJECT_TYPE(ButtonWatcher, ViewWatcher, "Halvern.MVVM.ButtonWatcher")

 protected:
  void OnCreate() override;
};

class ToggleActionWatcher final : public ComponentWatcher<engine::Toggle>,
                                  public INotifyUserAction<std::function<void(bool)>> {
  ENGINE_OBJECT_TYPE(ToggleActionWatcher, ViewWatcher, "Halvern.MVVM.ToggleActionWatcher")

 protected:
  void OnCreate() override;
};

}  // namespace Halvern::MVVM
