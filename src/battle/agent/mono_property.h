// Ties a scene object to its battle unit for the scripts: they set and read unit; the native
// battle neither sets nor reads it.
#pragma once

#include <memory>

#include "battle/units/unit.h"
#include "platform/engine/component.h"

class MonoProperty : public engine::Component {
  ENGINE_OBJECT_TYPE(MonoProperty, engine::Component, "MonoProperty")

 public:
  std::shared_ptr<Unit> unit;
};
