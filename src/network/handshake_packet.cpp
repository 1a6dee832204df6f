/*
 * Builds and recognises length-prefixed handshake packets. Frame writes one; for received bytes
 * CompleteSize tells whether a whole packet has arrived, and Body asks it again before returning
 * the text.
 */
#include "network/handshake_packet.h"

#include <algorithm>
#include <stdexcept>

#include "network/byte_order.h"

namespace Halvern {

core::Bytes HandshakePacket::Frame(std::string_view body) {
  if (body.size() > kMaxBodySize) throw std::length_error("HandshakePacket: body longer than 65535 bytes");
  const auto header = ToBigEndian(static_cast<std::uint16_t>(body.size()));
  core::Bytes packet(kHeaderSize + body.size());
  std::copy(header.begin(), header.end(), packet.begin());
  std::copy(body.begin(), body.end(), packet.begin() + kHeaderSize);
  return packet;
}

std::optional<std::size_t> HandshakePacket::CompleteSize(std::span<const std::uint8_t> stream) {
  if (stream.size() < kHeaderSize) return std::nullopt;
  // A prefix of 01 02 means 258 bytes of text, so 260 in all; bytes after those are left out of
  // the size.
  const std::size_t size = kHeaderSize + FromBigEndian<std::uint16_t>(stream);
  if (stream.size() < size) return std::nullopt;
  return size;
}

std::string_view HandshakePacket::Body(std::span<const std::uint8_t> stream) {
  const auto size = CompleteSize(stream);
  if (!size) throw std::logic_error("HandshakePacket::Body: the packet is not complete");
  // A view into stream, valid only while the caller keeps those bytes.
  return std::string_view(reinterpret_cast<const char*>(stream.data()) + kHeaderSize, *size - kHeaderSize);
}

}  // namespace Halvern
