// The RC4 stream cipher: key of 1 to 256 bytes, no key-stream bytes discarded. Encryption and
// decryption are the same operation. The content packages and the game-server stream use it.
// The cipher is OpenSSL's, from its legacy provider (loaded into a library context of its own,
// so the rest of the process keeps OpenSSL's defaults).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/bytes.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace core {

class RC4 {
 public:
  // Throws FormatError when the key is empty or longer than 256 bytes; std::runtime_error when
  // OpenSSL's legacy provider (which holds RC4) cannot be loaded.
  explicit RC4(std::span<const std::uint8_t> key);
  explicit RC4(std::string_view key) : RC4(AsBytes(key)) {}
  RC4(RC4&&) noexcept = default;
  RC4& operator=(RC4&&) noexcept = default;
  ~RC4() = default;

  // Returns buff XORed with the next buff.size() key-stream bytes; the stream position advances.
  Bytes XORKeyStream(std::span<const std::uint8_t> buff);
  // The same, writing over the data (for large buffers that need no second copy).
  void XORKeyStreamInPlace(std::span<std::uint8_t> buff);

 private:
  void Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

  struct FreeContext {
    void operator()(EVP_CIPHER_CTX* context) const;
  };
  std::unique_ptr<EVP_CIPHER_CTX, FreeContext> context_;
};

}  // namespace core
