// Conversions between script values and native values: Stack<T> for each native type T.
//
//   static void Push(lua_State*, const T&)   pushes the script value of a native value
//   static X Get(lua_State*, int index)      the native value at a stack slot (X is T, or a
//                                            reference/view into Lua or a box); throws
//                                            ConversionError when the value does not fit
//   static bool Is(lua_State*, int index)    whether the value fits (overload resolution)
//   static std::string Name()                the type as listings show it
//
// This file holds the scalar conversions; class types, containers and callables follow in
// stack_object.h, stack_containers.h and stack_function.h (include platform/lua/binding.h).
// Conversions never raise Lua errors themselves, so they are safe both inside calls from Lua
// and in native code reading script results.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/bytes.h"
#include "platform/lua/lua_api.h"
#include "platform/lua/script_error.h"
#include "platform/lua/type_binding.h"

namespace engine::lua {

// Defined for class types in stack_object.h; specialised for everything else.
template <typename T, typename Enable = void>
struct Stack;

[[noreturn]] void ThrowExpected(lua_State* L, int index, std::string_view expected);

template <typename T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool>;

template <typename T>
std::string IntegerName() {
  return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
}

template <IntegerType T>
T NarrowInteger(int index, lua_Integer value) {
  if constexpr (std::is_same_v<T, lua_Integer>) {
    return value;
  } else {
    if (!std::in_range<T>(value)) {
      throw ConversionError(index, "number " + std::to_string(value) + " is out of range for " + IntegerName<T>());
    }
    return static_cast<T>(value);
  }
}

// Integers are range-checked; a float with an integral value is accepted, and so is a string
// holding an integer (as Lua's own functions accept it).
template <IntegerType T>
struct Stack<T> {
  static void Push(lua_State* L, T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(lua_Integer)) {
      if (value > static_cast<T>(std::numeric_limits<lua_Integer>::max())) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return;
      }
    }
    lua_pushinteger(L, static_cast<lua_Integer>(value));
  }
  static T Get(lua_State* L, int index) {
    int exact = 0;
    const lua_Integer value = lua_tointegerx(L, index, &exact);
    if (exact != 0) return NarrowInteger<T>(index, value);
    if (lua_type(L, index) == LUA_TNUMBER) throw ConversionError(index, "number has no integer representation");
    ThrowExpected(L, index, "integer");
  }
  static bool Is(lua_State* L, int index) {
    if (lua_isinteger(L, index)) return true;
    int exact = 0;
    return lua_type(L, index) == LUA_TNUMBER && (lua_tointegerx(L, index, &exact), exact != 0);
  }
  static std::string Name() { return IntegerName<T>(); }
};

template <std::floating_point T>
struct Stack<T> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) ThrowExpected(L, index, "number");
    return static_cast<T>(lua_tonumber(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER; }
  static std::string Name() { return sizeof(T) == sizeof(float) ? "float" : "double"; }
};

// Booleans; nil reads as false.
template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
  static bool Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type == LUA_TBOOLEAN) return lua_toboolean(L, index) != 0;
    if (type <= LUA_TNIL) return false;
    ThrowExpected(L, index, "boolean");
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) <= LUA_TBOOLEAN; }
  static std::string Name() { return "boolean"; }
};

// Enums cross as their integer value; any integer in the range of the underlying type is
// accepted.
template <typename T>
  requires std::is_enum_v<T>
struct Stack<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Push(lua_State* L, T value) { Stack<Underlying>::Push(L, static_cast<Underlying>(value)); }
  static T Get(lua_State* L, int index) { return static_cast<T>(Stack<Underlying>::Get(L, index)); }
  static bool Is(lua_State* L, int index) { return Stack<Underlying>::Is(L, index); }
  static std::string Name() { return TypeOf<T>().DisplayName(); }
};

// Text and bytes: Lua strings, embedded zeros included. nil reads as empty; a number reads as
// its text, as Lua's own string functions do.
const char* CheckText(lua_State* L, int index, std::size_t& length);
inline bool IsText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING || type <= LUA_TNIL;
}

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string Get(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = CheckText(L, index, length);
    return std::string(text, length);
  }
  static bool Is(lua_State* L, int index) { return IsText(L, index); }
  static std::string Name() { return "string"; }
};

// A view into the Lua string; valid while the value stays on the stack.
template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string_view Get(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = CheckText(L, index, length);
    return std::string_view(text, length);
  }
  static bool Is(lua_State* L, int index) { return IsText(L, index); }
  static std::string Name() { return "string"; }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* value) {
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, value);
    }
  }
  static const char* Get(lua_State* L, int index) {
    if (lua_type(L, index) <= LUA_TNIL) return nullptr;
    std::size_t length = 0;
    return CheckText(L, index, length);
  }
  static bool Is(lua_State* L, int index) { return IsText(L, index); }
  static std::string Name() { return "string"; }
};

template <>
struct Stack<core::Bytes> {
  static void Push(lua_State* L, const core::Bytes& value) {
    lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
  }
  static core::Bytes Get(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = CheckText(L, index, length);
    return core::Bytes(text, text + length);
  }
  static bool Is(lua_State* L, int index) { return IsText(L, index); }
  static std::string Name() { return "bytes"; }
};

template <>
struct Stack<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) <= LUA_TNIL; }
  static std::string Name() { return "nil"; }
};

// Optional values: nil (or a missing argument) is empty.
template <typename T>
struct Stack<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value.has_value()) {
      Stack<T>::Push(L, *value);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_type(L, index) <= LUA_TNIL) return std::nullopt;
    return std::optional<T>(Stack<T>::Get(L, index));
  }
  static bool Is(lua_State* L, int index) { return lua_type(L, index) <= LUA_TNIL || Stack<T>::Is(L, index); }
  static std::string Name() { return Stack<T>::Name() + "?"; }
};

}  // namespace engine::lua
