/*
 * Lets buff code read an optional variable without a null test.
 */
#include "battle/buffs/buff_attr.h"

#include "battle/units/variable.h"

float FloatValueOf(const std::shared_ptr<Variable>& variable) { return variable ? variable->GetFloatValue() : 0; }
