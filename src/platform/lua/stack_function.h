// Callables both ways. A script function passed where native code takes a std::function
// becomes a native callable that calls it (through a ScriptFunction, so it turns inert when
// its VM is reset); pushed back to the same VM it is the original function again. A native
// std::function pushed to a script becomes a callable userdata.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/lua/class_builder.h"
#include "platform/lua/invoke.h"
#include "platform/lua/script_function.h"

namespace engine::lua {

template <typename R, typename... A>
struct ScriptCallback {
  ScriptFunction function;

  R operator()(A... args) const {
    if constexpr (std::is_void_v<R>) {
      function.Call(args...);
    } else {
      return function.template Invoke<R>(args...);
    }
  }
};

template <typename R, typename... A>
void EnsureFunctionBinding() {
  using F = std::function<R(A...)>;
  TypeBinding& binding = TypeOf<F>();
  if (!binding.metamethods.empty()) return;
  binding.label = "function";
  binding.kind = TypeKind::Value;
  ClassBuilder<F>(binding).MetaMethod("__call", [](const F& function, A... args) -> R {
    return function(std::forward<A>(args)...);
  });
}

template <typename R, typename... A>
struct IsHandle<std::function<R(A...)>> : std::true_type {};
template <>
struct IsHandle<ScriptFunction> : std::true_type {};

template <typename R, typename... A>
struct Stack<std::function<R(A...)>> {
  using F = std::function<R(A...)>;
  using Callback = ScriptCallback<R, A...>;

  static void Push(lua_State* L, const F& function) {
    if (!function) {
      lua_pushnil(L);
      return;
    }
    if (const Callback* callback = function.template target<Callback>();
        callback != nullptr && callback->function.BelongsTo(L)) {
      callback->function.Push(L);
      return;
    }
    EnsureFunctionBinding<R, A...>();
    PushCopy(L, TypeOf<F>(), &function);
  }

  static F Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type <= LUA_TNIL) return F();
    if (type == LUA_TFUNCTION) return F(Callback{ScriptFunction(L, index)});
    if (Box* box = ToBox(L, index); box != nullptr && box->type == &TypeOf<F>()) {
      // Through CheckObject: a released box holds no function and is refused with an error.
      return *static_cast<const F*>(CheckObject(L, index, TypeOf<F>()));
    }
    if (luaL_getmetafield(L, index, "__call") != LUA_TNIL) {
      lua_pop(L, 1);
      return F(Callback{ScriptFunction(L, index)});
    }
    ThrowExpected(L, index, "function");
  }

  static bool Is(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type <= LUA_TNIL || type == LUA_TFUNCTION) return true;
    Box* box = ToBox(L, index);
    return box != nullptr && box->type == &TypeOf<F>();
  }

  static std::string Name() { return "function"; }
};

}  // namespace engine::lua
