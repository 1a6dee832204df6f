// A script value held natively: nil, boolean, integer, float, string (bytes), or a handle to
// anything else (tables, functions, userdata). Used where native code takes "any value", such
// as the trailing arguments of a Params parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/text.h"
#include "platform/lua/protected_call.h"
#include "platform/lua/script_ref.h"
#include "platform/lua/stack_object.h"

namespace engine::lua {

class Variant {
 public:
  enum class Kind : std::uint8_t { Nil, Boolean, Integer, Number, String, Reference };

  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(lua_Integer value) : value_(value) {}
  Variant(int value) : value_(static_cast<lua_Integer>(value)) {}
  Variant(double value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(ScriptRef reference) : value_(std::move(reference)) {}

  static Variant FromStack(lua_State* L, int index);
  void Push(lua_State* L) const;

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsNil() const { return GetKind() == Kind::Nil; }
  const std::string* String() const { return std::get_if<std::string>(&value_); }
  const ScriptRef* Reference() const { return std::get_if<ScriptRef>(&value_); }

  // The value as T: scalars convert as arguments do, other values through their VM.
  template <typename T>
  T As() const;

  // The text a log line shows: nil as "", booleans "True"/"False", numbers as core::ToText,
  // strings as they are, anything else through Lua's tostring.
  std::string ToText() const;

 private:
  [[noreturn]] void Mismatch(const std::string& expected) const;
  std::string KindName() const;

  std::variant<std::monostate, bool, lua_Integer, double, std::string, ScriptRef> value_;
};

// The remaining arguments of a call, for a trailing parameter that takes any number of values.
class Params : public std::vector<Variant> {
 public:
  using std::vector<Variant>::vector;
};

template <typename T>
T Variant::As() const {
  using Plain = std::remove_cvref_t<T>;
  if (const ScriptRef* reference = Reference()) {
    lua_State* L = reference->MainState();
    if (L == nullptr) throw std::runtime_error("script value of a closed VM");
    StackGuard guard(L);
    reference->Push(L);
    return Plain(Stack<Plain>::Get(L, -1));
  }
  if constexpr (std::is_same_v<Plain, bool>) {
    if (IsNil()) return false;
    if (const bool* value = std::get_if<bool>(&value_)) return *value;
    Mismatch("boolean");
  } else if constexpr (std::is_enum_v<Plain>) {
    return static_cast<Plain>(As<std::underlying_type_t<Plain>>());
  } else if constexpr (IntegerType<Plain>) {
    if (const lua_Integer* value = std::get_if<lua_Integer>(&value_)) return NarrowInteger<Plain>(0, *value);
    if (const double* number = std::get_if<double>(&value_)) {
      lua_Integer integer = 0;
      if (lua_numbertointeger(*number, &integer) && static_cast<double>(integer) == *number) {
        return NarrowInteger<Plain>(0, integer);
      }
    }
    Mismatch("integer");
  } else if constexpr (std::is_floating_point_v<Plain>) {
    if (const lua_Integer* value = std::get_if<lua_Integer>(&value_)) return static_cast<Plain>(*value);
    if (const double* value = std::get_if<double>(&value_)) return static_cast<Plain>(*value);
    Mismatch("number");
  } else if constexpr (std::is_same_v<Plain, std::string>) {
    if (IsNil()) return std::string();
    if (const std::string* value = String()) return *value;
    if (GetKind() == Kind::Integer || GetKind() == Kind::Number) return ToText();
    Mismatch("string");
  } else if constexpr (std::is_same_v<Plain, Variant>) {
    return *this;
  } else {
    if constexpr (std::is_pointer_v<Plain> || std::is_constructible_v<Plain, std::nullptr_t>) {
      if (IsNil()) return Plain(nullptr);
    }
    Mismatch(Stack<Plain>::Name());
  }
}

template <>
struct Stack<Variant> {
  static void Push(lua_State* L, const Variant& value) { value.Push(L); }
  static Variant Get(lua_State* L, int index) { return Variant::FromStack(L, index); }
  static bool Is(lua_State*, int) { return true; }
  static std::string Name() { return "any"; }
};

}  // namespace engine::lua
