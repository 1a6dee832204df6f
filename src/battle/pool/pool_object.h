// PoolObject: the mark on every instance a pool made: the pool it belongs to, and whether it
// is waiting in that pool (inactive, on its stack) or out in the game.
#pragma once

#include <string>

#include "platform/engine/component.h"

class PoolObject final : public engine::Component {
  ENGINE_OBJECT_TYPE(PoolObject, engine::Component, "PoolObject")

 public:
  std::string poolName;
  bool isPooled = false;
};
