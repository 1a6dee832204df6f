// One attribute entry of a buff description: what it changes and by how much.
#pragma once

#include <memory>

#include "battle/buffs/buff_attr_type.h"

class Variable;

struct BuffAttr {
  BuffAttrType buffAttrType = BuffAttrType::Speed;
  // Read as a float with GetFloatValue; none counts as 0 (a stun carries no value).
  std::shared_ptr<Variable> value;
};

// The float value of a variable; 0 for none.
float FloatValueOf(const std::shared_ptr<Variable>& variable);
