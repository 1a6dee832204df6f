// Fixed-width integers to and from bytes in a chosen byte order, independent of the host's.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "core/bytes.h"

namespace Halvern {

template <std::unsigned_integral T>
std::array<std::uint8_t, sizeof(T)> ToBigEndian(T value) {
  std::array<std::uint8_t, sizeof(T)> out{};
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[sizeof(T) - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  return out;
}

template <std::unsigned_integral T>
std::array<std::uint8_t, sizeof(T)> ToLittleEndian(T value) {
  std::array<std::uint8_t, sizeof(T)> out{};
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return out;
}

// Reads the first sizeof(T) bytes; throws std::out_of_range when there are fewer.
template <std::unsigned_integral T>
T FromBigEndian(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof(T)) throw std::out_of_range("FromBigEndian: too few bytes");
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>((value << 8) | bytes[i]);
  return value;
}

template <std::unsigned_integral T>
T FromLittleEndian(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof(T)) throw std::out_of_range("FromLittleEndian: too few bytes");
  T value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>((value << 8) | bytes[i]);
  return value;
}

// The 8 little-endian bytes of v: how keys and secrets travel.
inline core::Bytes ToLeu64(std::uint64_t v) {
  const auto bytes = ToLittleEndian(v);
  return core::Bytes(bytes.begin(), bytes.end());
}

}  // namespace Halvern
