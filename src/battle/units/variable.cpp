/*
 * Reads a configured number as an integer or a float, whichever the caller needs. valueType alone
 * decides the source, and a blackboard field is looked up by name on each call, not stored here.
 */
#include "battle/units/variable.h"

#include "battle/units/blackboard.h"
#include "core/saturate.h"

std::int32_t Variable::GetIntValue() const {
  switch (valueType) {
    case ValueType::Int: return intV;
    case ValueType::Float: return core::SaturatingCast<std::int32_t>(floatV);
    case ValueType::BlackboardField: return blackboard_ ? blackboard_->GetBlackboardIntValue(value) : 0;
  }
  return 0;
}

float Variable::GetFloatValue() const {
  switch (valueType) {
    case ValueType::Int: return static_cast<float>(intV);
    case ValueType::Float: return floatV;
    case ValueType::BlackboardField: return blackboard_ ? blackboard_->GetBlackboardFloatValue(value) : 0.0f;
  }
  return 0;
}
