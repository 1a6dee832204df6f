// AutoHidden: deactivates its object `time` seconds of game time after each activation (the
// wait ends early, unfinished, when the object is deactivated before).
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class AutoHidden final : public engine::Component {
  ENGINE_OBJECT_TYPE(AutoHidden, engine::Component, "AutoHidden")

 public:
  float time = 2;

 protected:
  void OnEnabled() override;

 private:
  engine::Routine HideLater();
};
