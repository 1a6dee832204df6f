// The native modules every client VM preloads, in this order: "lpeg", "sproto.core", "json"
// (lua-cjson), "xxtea", "zorv.util.c", "zorv.wf.c".
#pragma once

#include <string_view>
#include <vector>

#include "platform/lua/lua_api.h"

namespace engine::lua {

struct BuiltinModule {
  std::string_view name;
  lua_CFunction open;
};

const std::vector<BuiltinModule>& BuiltinModules();

int OpenZorvUtil(lua_State* L);

}  // namespace engine::lua
