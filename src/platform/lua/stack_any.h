// std::any payloads: loosely typed values that native code hands on unchanged (timer user
// data, for one). A script value is stored as the native value of its own kind: nil as an
// empty any, a boolean as bool, an integer as std::int64_t, a float as double, a string as
// std::string; tables, functions and userdata as a Variant that refers to them, so they come
// back to scripts as the very same value. Pushing understands those kinds plus the usual native
// scalars (every integer type, float, const char*, core::BigInteger); any other native payload
// has no script form and raises an error naming its type. Include after binding.h.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "platform/lua/big_integer_binding.h"
#include "platform/lua/stack.h"
#include "platform/lua/variant.h"

namespace engine::lua {

inline std::any ToAny(const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Nil:
      return {};
    case Variant::Kind::Boolean:
      return value.As<bool>();
    case Variant::Kind::Integer:
      return value.As<std::int64_t>();
    case Variant::Kind::Number:
      return value.As<double>();
    case Variant::Kind::String:
      return *value.String();
    case Variant::Kind::Reference:
      return value;
  }
  return {};
}

namespace detail {

// Pushes the payload when it holds one of the types; false otherwise.
template <typename... Types>
bool PushAnyOf(lua_State* L, const std::any& value) {
  return ([&] {
    const auto* held = std::any_cast<Types>(&value);
    if (held == nullptr) return false;
    Stack<Types>::Push(L, *held);
    return true;
  }() || ...);
}

}  // namespace detail

template <>
struct Stack<std::any> {
  static void Push(lua_State* L, const std::any& value) {
    if (!value.has_value()) {
      lua_pushnil(L);
      return;
    }
    const bool pushed =
        detail::PushAnyOf<Variant, bool, std::int64_t, double, std::string, int, float, unsigned, signed char,
                          unsigned char, short, unsigned short, long long, unsigned long, unsigned long long,
                          const char*, core::BigInteger>(L, value);
    if (!pushed) throw std::runtime_error("a native value of type " + DemangledName(value.type()) + " has no script form");
  }
  static std::any Get(lua_State* L, int index) { return ToAny(Variant::FromStack(L, index)); }
  static bool Is(lua_State*, int) { return true; }
  static std::string Name() { return "any"; }
};

}  // namespace engine::lua
