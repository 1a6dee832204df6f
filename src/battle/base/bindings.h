// The battle's base layer as scripts see it, each type under its own name in the global table:
// the enums (BattleState, BattleMode, Dir, TowerKind), the set-up record (GridPos, BattleInfo
// and its records), BattleEvent, BattleTimer and TimerNode, BattleRecord with
// BattleRecord.RecordType and BattleRecord.OneRecord, IDeadable, IMovable, BasicMovable,
// BattleDefine, BattleLayer, BattleFunc, BattleLog, BigInt and TDBattle.Util.
//
// RegisterBattleBindings (battle/bindings.h) uses it as "battle/base" before the layers above.
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleBaseBindings(engine::lua::Registry& registry);

// One file each, so that no translation unit instantiates the whole set.
void RegisterBattleSetUpBindings(engine::lua::Registry& registry);
void RegisterBattleEventBindings(engine::lua::Registry& registry);
void RegisterBattleTimerBindings(engine::lua::Registry& registry);
void RegisterBattleHelperBindings(engine::lua::Registry& registry);
