// The error discipline of every C function the binding layer hands to Lua: a native exception
// becomes a Lua error carrying its message (with the script position in front), raised only
// after the exception object is gone; Lua's own errors pass through untouched.
#pragma once

#include <exception>

#include "platform/lua/lua_api.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

// Pushes the message for a native exception caught while running `overload` (may be null).
void PushNativeError(lua_State* L, const std::exception& error, const Overload* overload);

template <typename Body>
int Guarded(lua_State* L, const Overload* overload, Body&& body) {
  try {
    return body();
  } catch (const std::exception& error) {
    PushNativeError(L, error, overload);
  }
  return lua_error(L);
}

}  // namespace engine::lua
