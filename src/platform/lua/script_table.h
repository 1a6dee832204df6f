// A handle to a script table, read and written from native code: by name, by index, at a
// dotted path of nested tables, or its array part as a vector. Reads honour the table's
// metatable (__index) and run protected, so a failing metamethod becomes ScriptError. Through
// a handle of a reset VM reads give default values and writes do nothing, with a warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/protected_call.h"
#include "platform/lua/script_ref.h"
#include "platform/lua/stack_object.h"
#include "platform/lua/variant.h"

namespace engine::lua {

namespace detail {

// Replaces the table and key on top of the stack by table[key].
void IndexTable(lua_State* L);
// Pops table, key and value from the top of the stack after assigning table[key] = value.
void AssignTable(lua_State* L);
// The main state of a live table handle (after the thread check); null and a warning if inert.
lua_State* BeginTableAccess(const ScriptRef& table);

}  // namespace detail

class ScriptTable : public ScriptRef {
 public:
  ScriptTable() = default;
  ScriptTable(lua_State* L, int index) : ScriptRef(L, index) {}

  template <typename T = Variant>
  T Get(std::string_view key) const {
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return T{};
    StackGuard guard(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    detail::IndexTable(L);
    return T(Stack<T>::Get(L, -1));
  }

  template <typename T = Variant>
  T Get(lua_Integer index) const {
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return T{};
    StackGuard guard(L);
    Push(L);
    lua_pushinteger(L, index);
    detail::IndexTable(L);
    return T(Stack<T>::Get(L, -1));
  }

  // The value at "a.b.c": nil when a table on the way is missing.
  template <typename T = Variant>
  T GetInPath(std::string_view path) const {
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return T{};
    StackGuard guard(L);
    Push(L);
    std::size_t start = 0;
    while (true) {
      const std::size_t dot = path.find('.', start);
      const std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
      if (lua_type(L, -1) <= LUA_TNIL) break;
      lua_pushlstring(L, part.data(), part.size());
      detail::IndexTable(L);
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    return T(Stack<T>::Get(L, -1));
  }

  template <typename T>
  void Set(std::string_view key, const T& value) const {
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return;
    StackGuard guard(L);
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    PushResult<const T&>(L, value);
    detail::AssignTable(L);
  }

  template <typename T>
  void Set(lua_Integer index, const T& value) const {
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return;
    StackGuard guard(L);
    Push(L);
    lua_pushinteger(L, index);
    PushResult<const T&>(L, value);
    detail::AssignTable(L);
  }

  // The length of the array part (raw, no __len).
  std::size_t Length() const;

  // Elements 1..Length() in order.
  template <typename T = Variant>
  std::vector<T> ToVector() const {
    std::vector<T> items;
    lua_State* L = detail::BeginTableAccess(*this);
    if (L == nullptr) return items;
    StackGuard guard(L);
    Push(L);
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
    items.reserve(static_cast<std::size_t>(count));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      items.push_back(T(Stack<T>::Get(L, -1)));
      lua_pop(L, 1);
    }
    return items;
  }
};

template <>
struct Stack<ScriptTable> {
  static void Push(lua_State* L, const ScriptTable& table) {
    if (!table.BelongsTo(L) || !table.Push(L)) lua_pushnil(L);
  }
  static ScriptTable Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type != LUA_TTABLE && type > LUA_TNIL) ThrowExpected(L, index, "table");
    return ScriptTable(L, index);
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE || lua_type(L, index) <= LUA_TNIL; }
  static std::string Name() { return "table"; }
};

}  // namespace engine::lua
