/*
 * Carries one script value into a watcher. OnModelChangedFromScript takes the watcher from index 1
 * and asks it for its sinks, the typed forms it implements. Deliver then picks a sink by the Lua
 * type of index 2 and calls it. A false result means that no sink fits, and the caller turns it
 * into a script error; exceptions thrown by a watcher become script errors as well.
 */
#include "mvvm/model_dispatch.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "mvvm/view_watcher.h"
#include "platform/engine/color.h"
#include "platform/engine/vector2.h"
#include "platform/lua/binding.h"

namespace Halvern::MVVM {

namespace {

// The array part's strings; other entries are skipped.
ModelStrings StringsOf(lua_State* L, int index) {
  ModelStrings strings;
  if (lua_type(L, index) != LUA_TTABLE) return strings;
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, index));
  for (lua_Integer i = 1; i <= count; ++i) {
    // The type is checked before lua_tolstring, so numbers are skipped rather than converted to
    // strings.
    if (lua_rawgeti(L, index, i) == LUA_TSTRING) {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      strings.items.emplace_back(text, size);
    }
    // Popped for skipped entries too, otherwise the Lua stack would grow with each one.
    lua_pop(L, 1);
  }
  return strings;
}

bool FitsInt(lua_Integer value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Delivers the value at index 2; false when no form of the watcher takes it.
bool Deliver(lua_State* L, const ModelSinks& sinks) {
  switch (lua_type(L, 2)) {
    case LUA_TBOOLEAN:
      if (sinks.boolean == nullptr) return false;
      sinks.boolean->OnModelChanged(lua_toboolean(L, 2) != 0);
      return true;
    case LUA_TNUMBER:
      if (lua_isinteger(L, 2)) {
        const lua_Integer value = lua_tointeger(L, 2);
        if (sinks.integer != nullptr) {
          // An integer form takes precedence even when a float form exists, so 3000000000 raises
          // this error instead of being delivered as a float.
          if (!FitsInt(value)) luaL_error(L, "OnModelChanged: %I is out of the 32-bit integer range", value);
          sinks.integer->OnModelChanged(static_cast<int>(value));
          return true;
        }
        if (sinks.number == nullptr) return false;
        sinks.number->OnModelChanged(static_cast<float>(value));
        return true;
      } else {
        const lua_Number value = lua_tonumber(L, 2);
        if (sinks.number != nullptr) {
          sinks.number->OnModelChanged(static_cast<float>(value));
          return true;
        }
        // 2.0 arrives as 2, while 2.5 is refused. NaN fails the trunc comparison and infinity
        // fails the range test; both must be stopped here because casting them to int is
        // undefined.
        if (sinks.integer == nullptr || std::trunc(value) != value || !(value >= -2147483648.0 && value <= 2147483647.0)) return false;
        sinks.integer->OnModelChanged(static_cast<int>(value));
        return true;
      }
    case LUA_TSTRING: {
      if (sinks.text == nullptr) return false;
      std::size_t size = 0;
      const char* text = lua_tolstring(L, 2, &size);
      sinks.text->OnModelChanged(std::string(text, size));
      return true;
    }
    case LUA_TTABLE:
      if (sinks.table == nullptr) return false;
      sinks.table->OnModelChanged(StringsOf(L, 2));
      return true;
    case LUA_TNIL:
    case LUA_TNONE:
      // A watcher with both forms gets the empty table, not the empty string. Watchers with
      // neither refuse nil.
      if (sinks.table != nullptr) {
        sinks.table->OnModelChanged({});
      } else if (sinks.text != nullptr) {
        sinks.text->OnModelChanged({});
      } else {
        return false;
      }
      return true;
    case LUA_TUSERDATA:
      if (sinks.color != nullptr && engine::lua::Stack<engine::Color>::Is(L, 2)) {
        sinks.color->OnModelChanged(engine::lua::Stack<engine::Color>::Get(L, 2));
        return true;
      }
      if (sinks.vector != nullptr && engine::lua::Stack<engine::Vector2>::Is(L, 2)) {
        sinks.vector->OnModelChanged(engine::lua::Stack<engine::Vector2>::Get(L, 2));
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Names a value's type for error messages: numbers are split into integer and float, and a
// metatable's __name is preferred to the plain Lua type, so userdata shows its own type name.
std::string KindName(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return lua_isinteger(L, index) ? "integer" : "float";
  if (luaL_getmetafield(L, index, "__name") == LUA_TSTRING) {
    std::string name = lua_tostring(L, -1);
    lua_pop(L, 1);
    return name;
  }
  return luaL_typename(L, index);
}

}  // namespace

int OnModelChangedFromScript(lua_State* L) {
  ViewWatcher* watcher = engine::lua::Stack<ViewWatcher*>::Get(L, 1);
  if (watcher == nullptr) return luaL_error(L, "OnModelChanged needs a watcher (call it with ':')");
  // Declared outside the try so that the script error is raised after the handler has ended, for a
  // refused value and a caught exception alike.
  std::string failure;
  try {
    if (Deliver(L, watcher->Sinks())) return 0;
    failure = watcher->GetType().Name() + ".OnModelChanged does not take a value of type " + KindName(L, 2);
  } catch (const std::exception& error) {
    failure = watcher->GetType().Name() + ".OnModelChanged: " + error.what();
  }
  // Passed through "%s" so that a percent sign in the message is not read as a format.
  return luaL_error(L, "%s", failure.c_str());
}

}  // namespace Halvern::MVVM
