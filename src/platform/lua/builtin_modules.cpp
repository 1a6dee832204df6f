#include "platform/lua/builtin_modules.h"

// LPeg and lua-cjson are C libraries calling the C API, which the C++ build of Lua exports
// with C linkage; their own entry points have C linkage too.
extern "C" {
#include <lua-cjson.h>
#include <lua-lpeg.h>
}

namespace engine::lua {

const std::vector<BuiltinModule>& BuiltinModules() {
  static const std::vector<BuiltinModule> modules = {
      {"lpeg", luaopen_lpeg},
      {"json", luaopen_cjson},
  };
  return modules;
}

}  // namespace engine::lua
