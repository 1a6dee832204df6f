// The RC4 stream cipher: key of 1 to 256 bytes, no key-stream bytes discarded. Encryption and
// decryption are the same operation. The content packages and the game-server stream use it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/bytes.h"

namespace core {

class RC4 {
 public:
  // Throws FormatError when the key is empty or longer than 256 bytes.
  explicit RC4(std::span<const std::uint8_t> key);
  explicit RC4(std::string_view key) : RC4(AsBytes(key)) {}

  // Returns buff XORed with the next buff.size() key-stream bytes; the stream position advances.
  Bytes XORKeyStream(std::span<const std::uint8_t> buff);
  // The same, writing over the data (for large buffers that need no second copy).
  void XORKeyStreamInPlace(std::span<std::uint8_t> buff);

 private:
  void Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

  // Word-sized cells: byte loads and stores into a byte table are slower on x86-64.
  std::array<std::uint32_t, 256> state_{};
  std::uint32_t i_ = 0;
  std::uint32_t j_ = 0;
};

}  // namespace core
