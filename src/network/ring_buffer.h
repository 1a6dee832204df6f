// Keeps the most recent bytes written to it, up to its capacity: the stream protocol's record
// of what it sent, from which a lost tail is sent again after a reconnection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/bytes.h"

namespace Halvern {

class RingBuffer {
 public:
  // Throws std::invalid_argument for a capacity of 0.
  explicit RingBuffer(std::size_t capa);

  void Write(std::span<const std::uint8_t> buff) { Write(buff, 0, buff.size()); }
  // Writes count bytes of buff starting at offset; throws std::out_of_range if they are not all there.
  void Write(std::span<const std::uint8_t> buff, std::size_t offset, std::size_t count);

  // Bytes held: the capacity once the buffer has wrapped, else the bytes written.
  std::size_t Length() const { return full_ ? buff_.size() : wpos_; }
  std::size_t Capacity() const { return buff_.size(); }
  // The most recent count bytes, oldest first; none when fewer are held. Nothing is removed.
  std::optional<core::Bytes> Read(std::size_t count) const;
  void Clear();

 private:
  core::Bytes buff_;
  // The buffer has wrapped at least once.
  bool full_ = false;
  // Next write position, always below the capacity.
  std::size_t wpos_ = 0;
};

}  // namespace Halvern
