// The pools as scripts see them: EzPool, PoolInfo, PoolObject, AutoDespawn, AutoHidden,
// EffectSpawn (with EffectSpawn.SpawanType). Pool itself stays native. The components are also
// made creatable by name here, for scene and template files. Used by RegisterBattleBindings
// (battle/bindings.h).
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattlePoolBindings(engine::lua::Registry& registry);
