// The battle as scripts see it: every battle type under its own name in the global table (the
// base layer's types, BattleProperty and BattleAnalytics, MapPath, the units and projectiles,
// the members a battle owns, Battle and BattleUpdate).
//
// Run it once per process, before the VM that should see it is created:
//   engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleBindings(engine::lua::Registry& registry);

// The parts of the battle library, one file each (units/, skills/, projectiles/, buffs/,
// world_bindings.cpp, member_bindings.cpp), so that no translation unit instantiates the whole
// set.
void RegisterBattleUnitBindings(engine::lua::Registry& registry);
void RegisterBattleProjectileBindings(engine::lua::Registry& registry);
void RegisterBattleSkillBindings(engine::lua::Registry& registry);
void RegisterBattleBuffBindings(engine::lua::Registry& registry);
void RegisterBattleWorldBindings(engine::lua::Registry& registry);
void RegisterBattleMemberBindings(engine::lua::Registry& registry);
