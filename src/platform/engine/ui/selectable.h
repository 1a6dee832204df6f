// The controls the user operates: button, toggle, slider, drop-down list and input field.
// Values set from code change the control silently; the user-input methods (Click, Drag,
// Choose, Type: what tests and the input layer call) change it and raise its event, and only
// while the control is interactable, enabled and active.
#pragma once

#include <string>
#include <vector>

#include "core/event.h"
#include "platform/engine/component.h"

namespace engine {

class Selectable : public Component {
  ENGINE_OBJECT_TYPE(Selectable, Component, "Engine.Selectable")

 public:
  bool interactable = true;
  // Whether user input reaches the control now.
  bool AcceptsInput() const { return interactable && IsLive(); }
};

class Button final : public Selectable {
  ENGINE_OBJECT_TYPE(Button, Selectable, "Engine.Button")

 public:
  core::Event<> onClick;
  void Click() {
    if (AcceptsInput()) onClick.Raise();
  }
};

class Toggle final : public Selectable {
  ENGINE_OBJECT_TYPE(Toggle, Selectable, "Engine.Toggle")

 public:
  bool isOn = false;
  core::Event<bool> onValueChanged;
  // The user flips it.
  void Click() {
    if (!AcceptsInput()) return;
    isOn = !isOn;
    onValueChanged.Raise(isOn);
  }
};

class Slider final : public Selectable {
  ENGINE_OBJECT_TYPE(Slider, Selectable, "Engine.Slider")

 public:
  float minValue = 0;
  float maxValue = 1;
  core::Event<float> onValueChanged;

  float Value() const;
  // Clamped to [minValue, maxValue]; NaN reads as minValue.
  void SetValue(float value);
  // The user drags it to value (clamped); raises only when the value changes.
  void Drag(float value);

 private:
  float value_ = 0;
};

class Dropdown final : public Selectable {
  ENGINE_OBJECT_TYPE(Dropdown, Selectable, "Engine.Dropdown")

 public:
  std::vector<std::string> options;
  core::Event<int> onValueChanged;

  void ClearOptions() { options.clear(); }
  void AddOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }
  // The selected index, kept within the options (0 without any).
  int Value() const;
  void SetValue(int index);
  // The user picks an option; raises only when the selection changes.
  void Choose(int index);

 private:
  int value_ = 0;
};

class InputField final : public Selectable {
  ENGINE_OBJECT_TYPE(InputField, Selectable, "Engine.InputField")

 public:
  std::string text;
  core::Event<std::string> onValueChanged;
  // The user's edit: the whole new text.
  void Type(std::string newText) {
    if (!AcceptsInput() || newText == text) return;
    text = std::move(newText);
    onValueChanged.Raise(text);
  }
};

}  // namespace engine
