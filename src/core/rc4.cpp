#include "core/rc4.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "core/errors.h"

namespace core {

RC4::RC4(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw FormatError("RC4 key must be 1 to 256 bytes long, got " + std::to_string(key.size()));
  }
  for (std::uint32_t n = 0; n < 256; ++n) state_[n] = n;
  std::uint32_t j = 0;
  for (std::uint32_t n = 0; n < 256; ++n) {
    j = (j + state_[n] + key[n % key.size()]) & 0xff;
    std::swap(state_[n], state_[j]);
  }
}

Bytes RC4::XORKeyStream(std::span<const std::uint8_t> buff) {
  Bytes out(buff.size());
  Apply(buff.data(), out.data(), buff.size());
  return out;
}

void RC4::XORKeyStreamInPlace(std::span<std::uint8_t> buff) { Apply(buff.data(), buff.data(), buff.size()); }

void RC4::Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  std::uint32_t* s = state_.data();
  // The loop keeps S[i] of the next step loaded ahead of the swap; when the swap wrote that very
  // cell (next i == j) the value just stored there is taken instead. Eight key-stream bytes are
  // gathered into one word so the data is read and written a word at a time.
  std::uint32_t i = (i_ + 1) & 0xff;
  std::uint32_t j = j_;
  std::uint32_t a = s[i];
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t stream = 0;
    for (unsigned b = 0; b < 8; ++b) {
      j = (j + a) & 0xff;
      const std::uint32_t c = s[j];
      const std::uint32_t nextI = (i + 1) & 0xff;
      const std::uint32_t nextA = s[nextI];
      s[j] = a;
      s[i] = c;
      const unsigned shift = std::endian::native == std::endian::little ? 8 * b : 56 - 8 * b;
      stream |= static_cast<std::uint64_t>(s[(a + c) & 0xff]) << shift;
      a = nextI == j ? a : nextA;
      i = nextI;
    }
    std::uint64_t word;
    std::memcpy(&word, in + k, sizeof word);
    word ^= stream;
    std::memcpy(out + k, &word, sizeof word);
  }
  for (; k < size; ++k) {
    j = (j + a) & 0xff;
    const std::uint32_t c = s[j];
    s[j] = a;
    s[i] = c;
    out[k] = static_cast<std::uint8_t>(in[k] ^ s[(a + c) & 0xff]);
    i = (i + 1) & 0xff;
    a = s[i];
  }
  i_ = (i - 1) & 0xff;
  j_ = j;
}

}  // namespace core
