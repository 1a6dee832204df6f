/*
 * Runs OpenSSL's RC4 on a context that each object owns. The constructor checks and sets the key,
 * and both XOR methods hand their buffers to Apply, which advances the key stream kept in the
 * context. The output thus depends on how many bytes went through the object before, but not on
 * how they were split between calls.
 */
#include "core/rc4.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "core/errors.h"

namespace core {
namespace {

// RC4 from the legacy provider, fetched once for the process.
const EVP_CIPHER* Rc4Cipher() {
  // The static initialiser runs once even when threads arrive together, and after a throw the next
  // call tries again. The library context is kept along with the cipher for the life of the
  // process.
  static const EVP_CIPHER* const cipher = [] {
    OSSL_LIB_CTX* library = OSSL_LIB_CTX_new();
    if (library == nullptr || OSSL_PROVIDER_load(library, "legacy") == nullptr) {
      throw std::runtime_error("RC4: OpenSSL's legacy provider cannot be loaded");
    }
    EVP_CIPHER* fetched = EVP_CIPHER_fetch(library, "RC4", nullptr);
    if (fetched == nullptr) throw std::runtime_error("RC4: OpenSSL's legacy provider has no RC4");
    return fetched;
  }();
  return cipher;
}

[[noreturn]] void Fail(const char* step) { throw std::runtime_error(std::string("RC4: OpenSSL failed to ") + step); }

}  // namespace

void RC4::FreeContext::operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }

RC4::RC4(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw FormatError("RC4 key must be 1 to 256 bytes long, got " + std::to_string(key.size()));
  }
  context_.reset(EVP_CIPHER_CTX_new());
  if (!context_) Fail("make a cipher context");
  // The key length is set between choosing the cipher and giving the key.
  if (EVP_EncryptInit_ex2(context_.get(), Rc4Cipher(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_key_length(context_.get(), static_cast<int>(key.size())) != 1 ||
      EVP_EncryptInit_ex2(context_.get(), nullptr, key.data(), nullptr, nullptr) != 1) {
    Fail("set the key");
  }
}

Bytes RC4::XORKeyStream(std::span<const std::uint8_t> buff) {
  Bytes out(buff.size());
  Apply(buff.data(), out.data(), buff.size());
  return out;
}

void RC4::XORKeyStreamInPlace(std::span<std::uint8_t> buff) { Apply(buff.data(), buff.data(), buff.size()); }

void RC4::Apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
  // Moving from an object leaves its context_ null, so its use ends here, even for an empty
  // buffer.
  if (!context_) throw std::logic_error("RC4: the cipher was moved from");
  // OpenSSL counts in int: large buffers go in pieces.
  constexpr std::size_t kPiece = INT_MAX / 2;
  // A buffer of 3221225472 bytes takes three pieces of 1073741823 and a last one of 3; size 0
  // never enters the loop.
  for (std::size_t done = 0; done < size;) {
    const std::size_t piece = std::min(kPiece, size - done);
    int written = 0;
    if (EVP_EncryptUpdate(context_.get(), out + done, &written, in + done, static_cast<int>(piece)) != 1 ||
        static_cast<std::size_t>(written) != piece) {
      Fail("encrypt");
    }
    done += piece;
  }
}

}  // namespace core
