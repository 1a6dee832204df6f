// The script side of the rules' tables and lists is made once, in list_bindings.cpp, instead of
// in bindings.cpp beside the registrations: each is a whole class binding.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/base/tower_kind.h"
#include "battle/rules/battle_analytics.h"
#include "platform/lua/binding.h"

extern template void engine::lua::EnsureDictionaryBinding<TowerKind, float, std::hash<TowerKind>>();
extern template void engine::lua::EnsureDictionaryBinding<std::int32_t, std::shared_ptr<BattleAnalytics::Damage>,
                                                          std::hash<std::int32_t>>();
extern template void engine::lua::EnsureListBinding<float>();
extern template void engine::lua::EnsureListBinding<BattleAnalytics::DamageInfo>();
