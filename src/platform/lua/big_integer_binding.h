// core::BigInteger in scripts: a copied userdata with + - * / % and unary minus (mixing freely
// with Lua integers and integral floats), comparisons, tostring, and the constructor
// BigInteger(x) from an integer, an integral float or decimal text. Where native code takes a
// BigInteger, Lua integers are accepted as well.
#pragma once

#include <string>

#include "core/big_integer.h"
#include "platform/lua/box.h"
#include "platform/lua/json_value.h"
#include "platform/lua/stack.h"

namespace engine::lua {

template <>
struct Stack<core::BigInteger> {
  static void Push(lua_State* L, const core::BigInteger& value);
  static core::BigInteger Get(lua_State* L, int index);
  static bool Is(lua_State* L, int index);
  static std::string Name() { return "BigInteger"; }
};

template <>
struct JsonCustom<core::BigInteger> : std::true_type {};

// Scene files give big integers as JSON integers or decimal text.
template <>
struct JsonValue<core::BigInteger> {
  static core::BigInteger Read(const nlohmann::json& value, SceneReader& reader);
};

// Registers the script type "BigInteger" (run once through Registry::Use).
void RegisterBigInteger(Registry& registry);

}  // namespace engine::lua
