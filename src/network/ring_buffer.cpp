/*
 * Stores bytes in a fixed circular array, where wpos_ is the next position to write and full_
 * tells whether the bytes from there on are old data or still unused. Write overwrites the oldest
 * bytes, and Read counts back from wpos_ without changing anything.
 */
#include "network/ring_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace Halvern {

RingBuffer::RingBuffer(std::size_t capa) : buff_(capa) {
  if (capa == 0) throw std::invalid_argument("RingBuffer: the capacity must be at least 1");
}

void RingBuffer::Write(std::span<const std::uint8_t> buff, std::size_t offset, std::size_t count) {
  if (offset > buff.size() || count > buff.size() - offset) {
    throw std::out_of_range("RingBuffer::Write: range outside the input");
  }
  const std::uint8_t* in = buff.data() + offset;
  const std::size_t n = buff_.size();
  if (count >= n) {
    // Only the last n bytes survive.
    std::copy_n(in + (count - n), n, buff_.begin());
    full_ = true;
    // The array now runs oldest to newest from index 0, so the next write replaces the oldest
    // byte.
    wpos_ = 0;
    return;
  }
  const std::size_t room = n - wpos_;
  // Strictly less: a write that exactly fills the room goes on below, where full_ is set and wpos_
  // becomes 0.
  if (count < room) {
    std::copy_n(in, count, buff_.begin() + static_cast<std::ptrdiff_t>(wpos_));
    wpos_ += count;
    return;
  }
  std::copy_n(in, room, buff_.begin() + static_cast<std::ptrdiff_t>(wpos_));
  std::copy_n(in + room, count - room, buff_.begin());
  full_ = true;
  // With capacity 8, wpos_ 6 and count 5, two bytes go to the end, three to the start, and wpos_
  // becomes 3.
  wpos_ = count - room;
}

std::optional<core::Bytes> RingBuffer::Read(std::size_t count) const {
  if (Length() < count) return std::nullopt;
  const auto base = buff_.begin();
  if (wpos_ >= count) {
    return core::Bytes(base + static_cast<std::ptrdiff_t>(wpos_ - count), base + static_cast<std::ptrdiff_t>(wpos_));
  }
  core::Bytes out;
  out.reserve(count);
  // With capacity 8, wpos_ 3 and count 5, the last two bytes of the array come first, then its
  // first three.
  out.insert(out.end(), buff_.end() - static_cast<std::ptrdiff_t>(count - wpos_), buff_.end());
  out.insert(out.end(), base, base + static_cast<std::ptrdiff_t>(wpos_));
  return out;
}

void RingBuffer::Clear() {
  full_ = false;
  wpos_ = 0;
}

}  // namespace Halvern
