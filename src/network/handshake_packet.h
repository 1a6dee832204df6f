// Framing of the stream handshake: a 16-bit big-endian length, then that many bytes of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/bytes.h"

namespace Halvern {

class HandshakePacket {
 public:
  HandshakePacket() = delete;

  static constexpr std::size_t kHeaderSize = 2;
  static constexpr std::size_t kMaxBodySize = 0xFFFF;

  // Throws std::length_error for a body longer than kMaxBodySize.
  static core::Bytes Frame(std::string_view body);
  // The size, prefix included, of the packet at the start of stream once all of it is there;
  // none while bytes are missing.
  static std::optional<std::size_t> CompleteSize(std::span<const std::uint8_t> stream);
  // The text of a complete packet at the start of stream (CompleteSize must have said so).
  static std::string_view Body(std::span<const std::uint8_t> stream);
};

}  // namespace Halvern
