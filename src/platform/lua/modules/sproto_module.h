// The "sproto.core" Lua module: newproto, deleteproto, querytype, encode, decode, pack,
// unpack, protocol, default, and compile (schema text to the binary schema). Type objects keep
// their schema alive, so a deleted or collected schema never leaves them dangling.
#pragma once

#include "platform/lua/lua_api.h"

namespace engine::lua {

int OpenSprotoCore(lua_State* L);

}  // namespace engine::lua
