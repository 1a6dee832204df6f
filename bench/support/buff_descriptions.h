// Buff descriptions of one attribute for the battle benchmarks, as skills build them.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_attr.h"
#include "battle/units/variable.h"

namespace benchsupport {

// The type tag and the field that is filled must agree: Float goes with floatV.
inline std::shared_ptr<Variable> FloatVar(float value) {
  auto variable = std::make_shared<Variable>();
  variable->valueType = ValueType::Float;
  variable->floatV = value;
  return variable;
}

// Each call builds new objects, so changing one description leaves the others alone. Both the
// duration and the attribute's value are wrapped as Float variables.
inline std::shared_ptr<BuffArgs> Args(std::int32_t id, float seconds, BuffAttrType type, float value) {
  auto args = std::make_shared<BuffArgs>();
  args->id = id;
  args->duration = FloatVar(seconds);
  auto attr = std::make_shared<BuffAttr>();
  attr->buffAttrType = type;
  attr->value = FloatVar(value);
  args->buffAttrs.Add(attr);
  return args;
}

}  // namespace benchsupport
