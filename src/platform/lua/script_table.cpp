/*
 * Table reads and writes that may run metamethods, and the entry check they share. Callers push
 * table, key and, for a write, value; IndexTable leaves one result in their place and AssignTable
 * leaves nothing. The metamethod work runs in small C functions under ProtectedCall, since a
 * script error may be raised there.
 */
#include "platform/lua/script_table.h"


namespace engine::lua {

namespace {

int IndexWithMetamethods(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int AssignWithMetamethods(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

}  // namespace

void detail::IndexTable(lua_State* L) {
  // A plain table answers without a protected call.
  if (lua_type(L, -2) == LUA_TTABLE) {
    lua_pushvalue(L, -1);
    if (lua_rawget(L, -3) != LUA_TNIL || !luaL_getmetafield(L, -3, "__index")) {
      // The result, nil included when there is no __index, takes the table's slot; popping the key
      // leaves it on top.
      lua_replace(L, -3);
      lua_pop(L, 1);
      return;
    }
    lua_pop(L, 2);
  }
  const int handler = PushMessageHandler(L);
  lua_pushcfunction(L, IndexWithMetamethods);
  lua_pushvalue(L, handler - 2);
  lua_pushvalue(L, handler - 1);
  ProtectedCall(L, handler, 2, 1);
  lua_replace(L, handler - 2);
  lua_settop(L, handler - 2);
}

void detail::AssignTable(lua_State* L) {
  const int handler = PushMessageHandler(L);
  lua_pushcfunction(L, AssignWithMetamethods);
  // Table, key and value lie just below the handler; the call consumes copies of them.
  for (int i = handler - 3; i < handler; ++i) lua_pushvalue(L, i);
  ProtectedCall(L, handler, 3, 0);
  lua_settop(L, handler - 4);
}

lua_State* detail::BeginTableAccess(const ScriptRef& table) { return table.Enter("script table used", 8); }

std::size_t ScriptTable::Length() const {
  lua_State* L = detail::BeginTableAccess(*this);
  if (L == nullptr) return 0;
  StackGuard guard(L);
  Push(L);
  return lua_rawlen(L, -1);
}

}  // namespace engine::lua
