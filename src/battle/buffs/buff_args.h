// A buff description, built by skill actions or read from a skill configuration. Buffs share the
// description they were made from (a later change to it is seen by them), so it is held by
// reference.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/buffs/buff_attr.h"
#include "core/list.h"

class Variable;

struct BuffArgs {
  // Key of the BuffDefine row.
  std::int32_t id = 0;
  // Seconds of battle time; 0 or less (or none): no time limit.
  std::shared_ptr<Variable> duration;
  core::List<std::shared_ptr<BuffAttr>> buffAttrs;
};
