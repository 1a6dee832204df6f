// A component type argument from scripts: the type's script name ("Engine.Transform") or its
// class table, naming an exposed engine type or one the engine can create by name.
#pragma once

#include <string>

#include "platform/engine/type_info.h"
#include "platform/lua/stack.h"

namespace engine::lua {

struct ComponentType {
  const engine::TypeInfo* type;
};

template <>
struct Stack<ComponentType> {
  static ComponentType Get(lua_State* L, int index);
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TTABLE; }
  static std::string Name() { return "type"; }
};

}  // namespace engine::lua
