// A callable handle to a script function. Arguments are native values converted as for any
// call into Lua; a Lua error comes back as ScriptError. Through a handle of a reset VM a call
// logs one warning and does nothing (Invoke then returns a default value).
#pragma once

#include <string>
#include <type_traits>

#include "platform/lua/protected_call.h"
#include "platform/lua/script_ref.h"
#include "platform/lua/stack_object.h"

namespace engine::lua {

namespace detail {

// Checks thread and liveness; pushes the message handler and the function. Returns the main
// state, or null when the handle is inert (after warning).
lua_State* BeginCall(const ScriptRef& function, int args, int& handler);

template <typename Arg>
void PushArgument(lua_State* L, const Arg& arg) {
  if constexpr (std::is_array_v<Arg>) {
    Stack<std::string_view>::Push(L, std::string_view(arg));  // a string literal
  } else {
    PushResult<const Arg&>(L, arg);
  }
}

}  // namespace detail

class ScriptFunction : public ScriptRef {
 public:
  ScriptFunction() = default;
  ScriptFunction(lua_State* L, int index) : ScriptRef(L, index) {}
  explicit ScriptFunction(ScriptRef ref) : ScriptRef(std::move(ref)) {}

  template <typename... Args>
  void Call(const Args&... args) const {
    int handler = 0;
    lua_State* L = detail::BeginCall(*this, sizeof...(Args), handler);
    if (L == nullptr) return;
    StackGuard guard(L, handler - 1);
    (detail::PushArgument(L, args), ...);
    ProtectedCall(L, handler, sizeof...(Args), 0);
  }

  // Calls and returns the first result as R.
  template <typename R, typename... Args>
  R Invoke(const Args&... args) const {
    static_assert(!std::is_reference_v<R> && !std::is_same_v<R, std::string_view> && !std::is_pointer_v<R>,
                  "results are copied out of the VM: ask for a value type");
    int handler = 0;
    lua_State* L = detail::BeginCall(*this, sizeof...(Args), handler);
    if (L == nullptr) return R{};
    StackGuard guard(L, handler - 1);
    (detail::PushArgument(L, args), ...);
    ProtectedCall(L, handler, sizeof...(Args), 1);
    return R(Stack<R>::Get(L, -1));
  }
};

template <>
struct Stack<ScriptFunction> {
  static void Push(lua_State* L, const ScriptFunction& function) {
    if (!function.BelongsTo(L) || !function.Push(L)) lua_pushnil(L);
  }
  static ScriptFunction Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type > LUA_TNIL && type != LUA_TFUNCTION) {
      // Callable objects are accepted too.
      if (luaL_getmetafield(L, index, "__call") == LUA_TNIL) ThrowExpected(L, index, "function");
      lua_pop(L, 1);
    }
    return ScriptFunction(L, index);
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TFUNCTION || lua_type(L, index) <= LUA_TNIL; }
  static std::string Name() { return "function"; }
};

}  // namespace engine::lua
