#include "platform/lua/component_type.h"

#include "platform/lua/type_tables.h"

namespace engine::lua {

ComponentType Stack<ComponentType>::Get(lua_State* L, int index) {
  if (!Is(L, index)) ThrowExpected(L, index, "component type name or class");
  // Exposed types first (abstract ones included), then those the engine can create by name.
  const TypeBinding* binding = TypeNamedAt(L, index);
  const engine::TypeInfo* type = binding != nullptr ? binding->engineType : nullptr;
  if (type == nullptr && lua_type(L, index) == LUA_TSTRING) type = engine::TypeRegistry::Find(lua_tostring(L, index));
  if (type == nullptr) {
    throw ConversionError(index, std::string("unknown component type '") + luaL_tolstring(L, index, nullptr) + "'");
  }
  return {type};
}

}  // namespace engine::lua
