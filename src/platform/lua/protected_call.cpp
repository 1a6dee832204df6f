/*
 * Runs Lua functions under lua_pcall and turns a failure into a thrown ScriptError. While the
 * failing call stack still exists, the message handler packs message and traceback into a record
 * table; ErrorFromStack later unpacks it, and ProtectedCall tells the observer before throwing. A
 * metatable kept in the registry tells these records from tables raised by scripts.
 */
#include "platform/lua/protected_call.h"

#include <string>
#include <utility>

namespace engine::lua {

namespace {

ScriptErrorObserver& Observer() {
  static ScriptErrorObserver observer;
  return observer;
}

// The registry key of the metatable that marks error records made by MessageHandler.
char errorRecordKey;

// Turns the error value into a record {message, traceback} marked as ours, so that a table a
// script raises as its error object is never taken for one.
int MessageHandler(lua_State* L) {
  std::size_t length = 0;
  const char* message = nullptr;
  if (lua_type(L, 1) == LUA_TSTRING) {
    message = lua_tolstring(L, 1, &length);
  } else if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
    message = lua_tolstring(L, -1, &length);
  } else {
    // A number without a __tostring metamethod ends up here too: error(5) gives "(error object is
    // a number value)".
    message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    length = lua_rawlen(L, -1);
  }
  lua_createtable(L, 2, 0);
  lua_pushlstring(L, message, length);
  lua_rawseti(L, -2, 1);
  // Level 1 leaves this handler itself out of the traceback.
  luaL_traceback(L, L, nullptr, 1);
  lua_rawseti(L, -2, 2);
  lua_rawgetp(L, LUA_REGISTRYINDEX, &errorRecordKey);
  // The metatable is created on the first error and reused for later records.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &errorRecordKey);
  }
  lua_setmetatable(L, -2);
  return 1;
}

std::string StringAt(lua_State* L, int index) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return text != nullptr ? std::string(text, length) : std::string();
}

}  // namespace

void SetScriptErrorObserver(ScriptErrorObserver observer) { Observer() = std::move(observer); }

int PushMessageHandler(lua_State* L) {
  lua_pushcfunction(L, MessageHandler);
  return lua_gettop(L);
}

ScriptError ErrorFromStack(lua_State* L, int status) {
  if (lua_type(L, -1) == LUA_TTABLE && lua_getmetatable(L, -1)) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &errorRecordKey);
    const bool ours = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (ours) {
      lua_rawgeti(L, -1, 1);
      std::string message = StringAt(L, -1);
      lua_rawgeti(L, -2, 2);
      std::string traceback = StringAt(L, -1);
      lua_pop(L, 2);
      return ScriptError(std::move(message), std::move(traceback));
    }
  }
  // An error value that is not one of our records carries no traceback, so that part stays empty.
  if (lua_type(L, -1) == LUA_TSTRING) return ScriptError(StringAt(L, -1), "");
  if (status == LUA_ERRMEM) return ScriptError("not enough memory", "");
  return ScriptError(std::string("(error object is a ") + luaL_typename(L, -1) + " value)", "");
}

void ProtectedCall(lua_State* L, int handler, int args, int results) {
  const int status = lua_pcall(L, args, results, handler);
  if (status != LUA_OK) {
    ScriptError error = ErrorFromStack(L, status);
    // The error value is popped before the observer runs and the exception leaves; the handler
    // stays on the stack for the caller to remove.
    lua_pop(L, 1);
    if (const ScriptErrorObserver& observer = Observer()) observer(error);
    throw error;
  }
}

}  // namespace engine::lua
