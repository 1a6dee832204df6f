// Native-initiated calls into Lua: every one runs under lua_pcall with a message handler that
// records the traceback, and a Lua error comes back as ScriptError after the stack is restored.
#pragma once

#include <functional>

#include "platform/lua/lua_api.h"
#include "platform/lua/script_error.h"

namespace engine::lua {

// Restores the stack top when it goes out of scope, on every path.
class StackGuard {
 public:
  StackGuard(lua_State* L, int top) : L_(L), top_(top) {}
  explicit StackGuard(lua_State* L) : StackGuard(L, lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// Pushes the message handler used by ProtectedCall; returns its stack index.
int PushMessageHandler(lua_State* L);

// Calls the function below `args` arguments on top of the stack, with the message handler at
// `handler`, leaving `results` results (LUA_MULTRET for all). Throws ScriptError; the function
// and arguments are gone either way.
void ProtectedCall(lua_State* L, int handler, int args, int results);

// Called with every ScriptError that ProtectedCall throws, on the thread that runs Lua; empty
// for none. The script runner counts them: an error caught and only logged by native code is
// still a failure of the script.
using ScriptErrorObserver = std::function<void(const ScriptError&)>;
void SetScriptErrorObserver(ScriptErrorObserver observer);

// The ScriptError for a failed lua_pcall whose error value is on top (left there).
ScriptError ErrorFromStack(lua_State* L, int status);

}  // namespace engine::lua
