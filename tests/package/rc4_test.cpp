#include "core/rc4.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <random>
#include <string>

#include "core/errors.h"
#include "core/hex.h"

namespace {

struct KnownVector {
  std::string key;  // hex
  std::string plain;
  std::string cipherHex;
};

TEST(RC4Test, KnownVectors) {
  const KnownVector cases[] = {
      {core::ToHex(std::string_view("Key")), "Plaintext", "bbf316e8d940af0ad3"},
      {core::ToHex(std::string_view("Wiki")), "pedia", "1021bf0420"},
      {core::ToHex(std::string_view("Secret")), "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
      // 40-bit key, first 16 key-stream bytes (zero plain text).
      {"0102030405", std::string(16, '\0'), "b2396305f03dc027ccc3524a0a1118a8"},
  };
  for (const auto& c : cases) {
    core::RC4 rc4(core::FromHex(c.key));
    EXPECT_EQ(core::ToHex(rc4.XORKeyStream(core::AsBytes(c.plain))), c.cipherHex) << c.key;
  }
}

// OpenSSL's RC4 (legacy provider) as the reference for long streams cut into odd pieces, so the
// eight-byte inner loop, the tail loop and the state carried between calls are all exercised.
class OpenSslRc4 {
 public:
  explicit OpenSslRc4(const core::Bytes& key) {
    libctx_.reset(OSSL_LIB_CTX_new());
    legacy_ = OSSL_PROVIDER_load(libctx_.get(), "legacy");
    cipher_ = legacy_ ? EVP_CIPHER_fetch(libctx_.get(), "RC4", nullptr) : nullptr;
    if (!cipher_) return;
    ctx_ = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(ctx_, cipher_, nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_set_key_length(ctx_, static_cast<int>(key.size()));
    EVP_EncryptInit_ex2(ctx_, nullptr, key.data(), nullptr, nullptr);
  }
  ~OpenSslRc4() {
    EVP_CIPHER_CTX_free(ctx_);
    EVP_CIPHER_free(cipher_);
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
  }
  bool Available() const { return ctx_ != nullptr; }
  core::Bytes Apply(const core::Bytes& in) {
    core::Bytes out(in.size());
    int written = 0;
    EVP_EncryptUpdate(ctx_, out.data(), &written, in.data(), static_cast<int>(in.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
  }

 private:
  struct LibCtxFree {
    void operator()(OSSL_LIB_CTX* ctx) const { OSSL_LIB_CTX_free(ctx); }
  };
  std::unique_ptr<OSSL_LIB_CTX, LibCtxFree> libctx_;
  OSSL_PROVIDER* legacy_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

TEST(RC4Test, MatchesOpenSslAcrossChunkedCalls) {
  std::mt19937 random(7);
  for (std::size_t keySize : {1u, 5u, 16u, 42u, 256u}) {
    core::Bytes key(keySize);
    for (auto& b : key) b = static_cast<std::uint8_t>(random());
    OpenSslRc4 reference(key);
    ASSERT_TRUE(reference.Available()) << "OpenSSL legacy provider with RC4 is required";
    core::RC4 ours(key);
    for (std::size_t chunk : {0u, 1u, 7u, 8u, 9u, 255u, 256u, 257u, 4093u}) {
      core::Bytes data(chunk);
      for (auto& b : data) b = static_cast<std::uint8_t>(random());
      ASSERT_EQ(ours.XORKeyStream(data), reference.Apply(data)) << "key " << keySize << " chunk " << chunk;
    }
  }
}

TEST(RC4Test, InPlaceEqualsCopyAndDecryptionInverts) {
  const std::string key = "0/12/3456789abcdef0123456789abcdef0123456";
  core::Bytes plain(1000);
  for (std::size_t n = 0; n < plain.size(); ++n) plain[n] = static_cast<std::uint8_t>(n * 37);

  const core::Bytes cipher = core::RC4(key).XORKeyStream(plain);
  core::Bytes inPlace = plain;
  core::RC4(key).XORKeyStreamInPlace(inPlace);
  EXPECT_EQ(inPlace, cipher);
  EXPECT_NE(cipher, plain);
  EXPECT_EQ(core::RC4(key).XORKeyStream(cipher), plain);
}

TEST(RC4Test, RejectsKeysOutsideOneTo256Bytes) {
  EXPECT_THROW(core::RC4(core::Bytes{}), core::FormatError);
  EXPECT_THROW(core::RC4(core::Bytes(257, 1)), core::FormatError);
  EXPECT_NO_THROW(core::RC4(core::Bytes(256, 1)));
}

}  // namespace
