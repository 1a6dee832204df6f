// Builds the Lua side of exposed types in one VM: instance metatables (member lookup through a
// flattened member table, so one table hit finds a method or a field descriptor), class tables
// with static members and constructors, enum tables, and the per-VM closure of each method.
#pragma once

#include <string>

#include "platform/lua/lua_api.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

// Pushes the VM's closure for a method member (overload dispatch when it has several).
void PushMethod(lua_State* L, const Member& method);
// Pushes a new table with the statics, constructor and metatable of `type`; an enum table for
// enums.
void PushClassTable(lua_State* L, const TypeBinding& type);
// The exposed type a script names at `index`: its class table or its qualified name as a
// string; null for anything else.
const TypeBinding* TypeNamedAt(lua_State* L, int index);

// "Type.Member" (or the type name for constructors) as errors and listings name it.
std::string QualifiedName(const Member& member);

}  // namespace engine::lua
