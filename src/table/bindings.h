// Script exposure of the table records and their enumerations: every record type as a global
// class (TowerDefine, MonsterDefine, ...) whose columns and derived lists read and write as
// fields, and the enumerations as tables of integers (UnlockType.RainbowTime == 13). Rows
// cross by reference, so a change made by a script is the registry's. The registry itself is
// native only. Run once through Registry::Global().Use("table", RegisterTableBindings) before
// the script VM is created.
#pragma once

#include "platform/lua/type_binding.h"

void RegisterTableBindings(engine::lua::Registry& registry);
