// The pieces of the handshake texts, read strictly: lines split at line feeds, numbers in plain
// ASCII decimal, 64-bit keys as Base64 of their 8 little-endian bytes. Anything else is
// rejected, so a malformed answer can never be half understood.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvern {

class HandshakeText {
 public:
  HandshakeText() = delete;

  // Splits at every line feed; a text ending in one gives an empty last part.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // One or more digits, no sign or blanks, within 64 bits.
  static std::optional<std::uint64_t> ParseUnsigned(std::string_view text);
  // An optional minus sign, then one or more digits, within signed 64 bits.
  static std::optional<std::int64_t> ParseSigned(std::string_view text);
  static std::string EncodeKey(std::uint64_t key);
  // Strict Base64 of exactly 8 bytes, read little-endian.
  static std::optional<std::uint64_t> DecodeKey(std::string_view text);
};

}  // namespace Halvern
