/*
 * Converts between raw bytes and Base64 text by feeding OpenSSL's block functions one bounded
 * piece at a time. Both directions size the output for the whole input first, let each call write
 * behind the previous one, then cut the buffer to the length really produced. Decoding checks
 * length, padding and alphabet itself before OpenSSL sees the text.
 */
#include "core/base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "core/errors.h"

namespace core {
namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

// OpenSSL's block functions take int lengths, so large inputs go through in whole-quad chunks.
constexpr std::size_t kChunkBytes = 3 * (1 << 20);
constexpr std::size_t kChunkChars = 4 * (1 << 20);

std::string Base64Encode(std::span<const std::uint8_t> data) {
  // Four characters per started group of 3 bytes, plus one for the NUL that EVP_EncodeBlock
  // appends: 4 bytes need (4 + 2) / 3 * 4 + 1 = 9, and the resize below leaves 8.
  std::string out((data.size() + 2) / 3 * 4 + 1, '\0');
  std::size_t written = 0;
  for (std::size_t at = 0; at < data.size(); at += kChunkBytes) {
    const std::size_t size = std::min(kChunkBytes, data.size() - at);
    written += static_cast<std::size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), data.data() + at,
                        static_cast<int>(size)));
  }
  out.resize(written);
  return out;
}

Bytes Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw FormatError("Base64 text length " + std::to_string(text.size()) +
                      " is not a multiple of 4");
  }
  std::size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) throw FormatError("Base64 text has misplaced padding");
  // An '=' before the trailing run is not in the alphabet, so it is rejected here.
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!InAlphabet(text[i])) {
      throw FormatError("Base64 text has an invalid character at offset " + std::to_string(i));
    }
  }
  // Validated above, so the decoder sees only complete quads of alphabet characters.
  Bytes out(text.size() / 4 * 3);
  std::size_t written = 0;
  for (std::size_t at = 0; at < text.size(); at += kChunkChars) {
    const std::size_t size = std::min(kChunkChars, text.size() - at);
    const int got = EVP_DecodeBlock(out.data() + written,
                                    reinterpret_cast<const unsigned char*>(text.data() + at),
                                    static_cast<int>(size));
    if (got < 0) throw FormatError("Base64 text could not be decoded");
    written += static_cast<std::size_t>(got);
  }
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" reports 3, and taking off its padding of
  // 2 leaves the single byte "M".
  out.resize(written - padding);
  return out;
}

}  // namespace core
