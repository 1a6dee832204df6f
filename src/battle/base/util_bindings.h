// The parts of TDBattle.Util that work on script values rather than native ones, and the engine
// types its template loaders hand out (Engine.ObjectTemplate, Engine.AssetLoadOperation,
// Engine.TemplateLoad, Engine.TemplatesLoad). The rest of TDBattle.Util and BigInt are
// registered with the battle bindings.
//
// Script-facing behaviour:
//   AddMissingComponent(go, type)   type by registered name or class table
//   LoadTemplateAsync(key), LoadTemplatesAsync(key)
//   IsCollectionType(x)             x a native value or a class table: true for lists and
//                                   dictionaries
//   RemoveEvent(obj, name)          removes every script handler of the named event
//   GetObjectEventList(obj, name)   those handlers as an array, or nil when the object has no
//                                   such event or it has no script handler
//   TrimExcess(list, n)             removes the entries from index n on (0-based) when longer
//
// Run once per process before the VM is created:
//   engine::lua::Registry::Global().Use("battle/util", RegisterBattleUtilBindings);
#pragma once

#include "platform/lua/type_binding.h"

void RegisterBattleUtilBindings(engine::lua::Registry& registry);
