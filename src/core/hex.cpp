/*
 * Converts bytes to hexadecimal text through a digit table, and text back to bytes through range
 * tests on each character. Both directions put the high four bits first, so decoding the encoder's
 * output restores the bytes.
 */
#include "core/hex.h"

#include "core/errors.h"

namespace core {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToHex(std::span<const std::uint8_t> bytes) {
  std::string out(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return out;
}

std::string ToHex(std::string_view bytes) { return ToHex(AsBytes(bytes)); }

Bytes FromHex(std::string_view text) {
  if (text.size() % 2 != 0) {
    throw FormatError("hex text has an odd number of digits (" + std::to_string(text.size()) + ")");
  }
  Bytes out(text.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int high = DigitValue(text[2 * i]);
    const int low = DigitValue(text[2 * i + 1]);
    // The high digit is judged first, so the offset reported is that of the first bad character:
    // in "a0g1" the second pair has high -1 and the message says 2.
    if (high < 0 || low < 0) {
      throw FormatError("hex text has a non-hex character at offset " +
                        std::to_string(2 * i + (high < 0 ? 0 : 1)));
    }
    out[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return out;
}

}  // namespace core
