// ToText: the text of a value as log lines and formatted messages show it.
// Strings as they are, integers in decimal, floats in the shortest text that reads back to the
// same value ("NaN", "Infinity", "-Infinity", exponent written "E"), bool as "True"/"False",
// enums as their number, types with a ToString() member through it (BigInteger), null pointers
// and empty optionals as "".
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

namespace detail {

template <std::floating_point Float>
std::string FloatText(Float value) {
  if (value != value) return "NaN";
  if (value == std::numeric_limits<Float>::infinity()) return "Infinity";
  if (value == -std::numeric_limits<Float>::infinity()) return "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out(buffer, result.ptr);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

template <typename T>
concept HasToString = requires(const T& value) {
  { value.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace detail

template <typename T>
std::string ToText(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<V, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    return value == nullptr ? std::string() : std::string(value);
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_enum_v<V>) {
    return std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_integral_v<V>) {
    return std::to_string(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return detail::FloatText(value);
  } else if constexpr (detail::IsOptional<V>::value) {
    return value.has_value() ? ToText(*value) : std::string();
  } else if constexpr (detail::HasToString<V>) {
    return std::string(value.ToString());
  } else {
    static_assert(sizeof(V) == 0, "core::ToText: no text form for this type");
  }
}

}  // namespace core
