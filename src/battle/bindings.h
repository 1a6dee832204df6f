// The battle core as scripts see it: every type of this folder under its own name in the
// global table (Battle, BattleInfo, BattleEvent, BattleTimer, TimerNode, BattleRecord with
// BattleRecord.RecordType and BattleRecord.OneRecord, BattleUpdate, the units, the members a
// battle owns, BattleFunc, BattleLog, BattleDefine, BattleLayer, BigInt, TDBattle.Util).
//
// Run it once per process, before the VM that should see it is created:
//   engine::lua::Registry::Global().Use("battle", RegisterBattleBindings);
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleBindings(engine::lua::Registry& registry);
