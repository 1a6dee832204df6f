// A buff description: which buff, for how long, and the attribute changes it carries. Skill
// configurations hold them for their buff-adding actions; skill actions also build them.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class Variable;

enum class BuffAttrType : std::int32_t {
  Speed = 0,
  Stun = 1,
  Poison = 2,
  AttackPower = 3,
  AttackSpeed = 4,
  Range = 5,
  Knockback = 6,
  YinJi = 7,
};

struct BuffAttr {
  BuffAttrType buffAttrType = BuffAttrType::Speed;
  // Read as a float.
  std::shared_ptr<Variable> value;
};

struct BuffArgs {
  // Key of the BuffDefine row.
  std::int32_t id = 0;
  // Seconds of battle time; 0 or less means no time limit.
  std::shared_ptr<Variable> duration;
  core::List<std::shared_ptr<BuffAttr>> buffAttrs;
};
