#include "platform/lua/modules/builtin_modules.h"

#include "platform/lua/modules/sproto_module.h"
#include "platform/lua/modules/word_filter.h"
#include "platform/lua/modules/xxtea.h"

// LPeg and lua-cjson are C libraries calling the C API, which the C++ build of Lua exports
// with C linkage; their own entry points have C linkage too.
extern "C" {
#include <lua-cjson.h>
#include <lua-lpeg.h>
}

namespace engine::lua {

const std::vector<BuiltinModule>& BuiltinModules() {
  static const std::vector<BuiltinModule> modules = {
      {"lpeg", luaopen_lpeg},       {"sproto.core", OpenSprotoCore}, {"json", luaopen_cjson},
      {"xxtea", OpenXxtea},         {"zorv.util.c", OpenZorvUtil},   {"zorv.wf.c", OpenWordFilter},
  };
  return modules;
}

}  // namespace engine::lua
