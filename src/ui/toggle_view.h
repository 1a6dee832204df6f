// ToggleView: shows and hides a panel, either by activating it (SetActive) or by moving it far
// off screen, transparent and unreachable by the pointer while it stays active (SetPosition;
// with an animator the showing waits for the animation).
#pragma once

#include <memory>

#include "core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/vector3.h"

namespace Halvern {

enum class ToggleType { SetActive = 0, SetPosition = 1 };

class IToggle {
 public:
  virtual ~IToggle() = default;
  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
};

class ToggleView : public engine::Component {
  ENGINE_OBJECT_TYPE(ToggleView, engine::Component, "Halvern.ToggleView")

 public:
  static engine::Vector3 Offset;

  ToggleType Type = ToggleType::SetActive;
  bool HideOnStart = false;
  bool SetAsLastSibling = true;
  core::Event<> OnEnter;
  core::Event<> OnLeave;

  void Toggle(bool enter);

 protected:
  void OnCreate() override { Initialise(); }

 private:
  void Initialise();
  std::unique_ptr<IToggle> toggle_;
};

}  // namespace Halvern
