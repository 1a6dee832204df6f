// BattleProperty, BattleAnalytics, BattleAnalytics.Damage, BattleAnalytics.DamageInfo and the
// damage numbers (BloodNum, writing into the engine's Text controls) as scripts see them. Used by RegisterBattleBindings (battle/bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleRulesBindings(engine::lua::Registry& registry);
