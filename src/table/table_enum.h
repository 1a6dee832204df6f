// Enumerator names of the enums that table columns use. A column of enum type E needs
//   template <> struct TableEnumTraits<E> {
//     static constexpr std::string_view kTypeName = "AddRule";
//     static constexpr TableEnumName<E> kNames[] = {{E::Replace, "Replace"}, ...};
//   };
// next to the enum. Files store the number; JSON may give the number or the name.
#pragma once

#include <optional>
#include <string_view>

template <typename E>
struct TableEnumName {
  E value;
  std::string_view name;
};

template <typename E>
struct TableEnumTraits;

template <typename E>
std::optional<std::string_view> TableEnumToName(E value) {
  for (const auto& entry : TableEnumTraits<E>::kNames) {
    if (entry.value == value) return entry.name;
  }
  return std::nullopt;
}

template <typename E>
std::optional<E> TableEnumFromName(std::string_view name) {
  for (const auto& entry : TableEnumTraits<E>::kNames) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}
