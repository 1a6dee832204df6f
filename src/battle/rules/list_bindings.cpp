/*
 * Instantiates the dictionary and list bindings that the header declares extern, so files
 * including it link to these single copies.
 */
#include "battle/rules/list_bindings.h"

template void engine::lua::EnsureDictionaryBinding<TowerKind, float, std::hash<TowerKind>>();
template void engine::lua::EnsureDictionaryBinding<std::int32_t, std::shared_ptr<BattleAnalytics::Damage>,
                                                   std::hash<std::int32_t>>();
template void engine::lua::EnsureListBinding<float>();
template void engine::lua::EnsureListBinding<BattleAnalytics::DamageInfo>();
