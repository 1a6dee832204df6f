// The attributes a god's template object carries, set in the scene files: SpawnGod copies them
// onto the god it builds.
#pragma once

#include <cstdint>

#include "battle/base/big_int.h"
#include "core/list.h"
#include "platform/engine/component.h"

class Attr : public engine::Component {
  ENGINE_OBJECT_TYPE(Attr, engine::Component, "Attr")

 public:
  BigInt attack;
  float range = 0;
  float attackCd = 0;
  core::List<std::int32_t> skillLevels;
};
