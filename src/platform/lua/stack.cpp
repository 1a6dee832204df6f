/*
 * Helpers behind the conversions in stack.h: one words the error for a misfit, the other reads
 * text.
 */
#include "platform/lua/stack.h"

#include "platform/lua/box.h"

namespace engine::lua {

void ThrowExpected(lua_State* L, int index, std::string_view expected) {
  std::string got;
  if (lua_type(L, index) == LUA_TNONE) {
    got = "no value";
  } else if (Box* box = ToBox(L, index)) {
    // Names the bound native type, where luaL_typename would say just "userdata".
    got = box->type->DisplayName();
  } else {
    got = luaL_typename(L, index);
  }
  throw ConversionError(index, std::string(expected) + " expected, got " + got);
}

const char* CheckText(lua_State* L, int index, std::size_t& length) {
  const int type = lua_type(L, index);
  // lua_tolstring turns a number into a string in the slot itself, so the caller's stack value
  // changes type.
  if (type == LUA_TSTRING || type == LUA_TNUMBER) return lua_tolstring(L, index, &length);
  if (type <= LUA_TNIL) {
    length = 0;
    return "";
  }
  ThrowExpected(L, index, "string");
}

}  // namespace engine::lua
