// The scene component that shows a unit: it sits on the unit's scene object and links back to
// the simulated unit. Positions are pushed into it by the battle.
#pragma once

#include <memory>

#include "platform/engine/component.h"

class Unit;

class UnitView : public engine::Component {
  ENGINE_OBJECT_TYPE(UnitView, engine::Component, "UnitView")

 public:
  std::weak_ptr<Unit> unit;
};
