/*
 * Prepares the stack for a script call, with the handler below the function and its later
 * arguments.
 */
#include "platform/lua/script_function.h"


namespace engine::lua {

lua_State* detail::BeginCall(const ScriptRef& function, int args, int& handler) {
  lua_State* L = function.Enter("script function called", args + 8);
  if (L == nullptr) return nullptr;
  handler = PushMessageHandler(L);
  function.Push(L);
  return L;
}

}  // namespace engine::lua
