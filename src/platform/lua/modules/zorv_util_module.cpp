// The "zorv.util.c" Lua module: md5(data) and sha1(data) as lower-case hex, time_ms() (wall
// clock, milliseconds since the Unix epoch) and clock_ms() (a steady clock for durations).
#include <chrono>
#include <string>

#include "core/digest.h"
#include "platform/lua/modules/builtin_modules.h"

namespace engine::lua {

namespace {

std::string_view Argument(lua_State* L) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  return std::string_view(text, length);
}

int Md5(lua_State* L) {
  const std::string hex = core::Md5Hex(Argument(L));
  lua_pushlstring(L, hex.data(), hex.size());
  return 1;
}

int Sha1(lua_State* L) {
  const std::string hex = core::Sha1Hex(Argument(L));
  lua_pushlstring(L, hex.data(), hex.size());
  return 1;
}

template <typename Clock>
int Milliseconds(lua_State* L) {
  const auto since = Clock::now().time_since_epoch();
  lua_pushinteger(L, std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  return 1;
}

}  // namespace

int OpenZorvUtil(lua_State* L) {
  const luaL_Reg functions[] = {{"md5", Md5},
                                {"sha1", Sha1},
                                {"time_ms", Milliseconds<std::chrono::system_clock>},
                                {"clock_ms", Milliseconds<std::chrono::steady_clock>},
                                {nullptr, nullptr}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace engine::lua
