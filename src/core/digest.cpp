/*
 * Computes MD5 and SHA-1 digests through OpenSSL, either in one call over a whole buffer or piece
 * by piece through Hasher. The constructor leaves the context initialised, so Update may follow at
 * once, and Final initialises it again after taking the digest. A failing digest call becomes an
 * exception through Check.
 */
#include "core/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/files.h"
#include "core/hex.h"

namespace core {

struct Hasher::Context {
  const EVP_MD* md = nullptr;
  EVP_MD_CTX* ctx = nullptr;
  // Also runs when Hasher's constructor throws, since context_ is already built by then; freeing a
  // null ctx does nothing.
  ~Context() { EVP_MD_CTX_free(ctx); }
};

namespace {

const EVP_MD* DigestOf(HashKind kind) { return kind == HashKind::Md5 ? EVP_md5() : EVP_sha1(); }

void Check(int ok, const char* what) {
  if (ok != 1) throw std::runtime_error(std::string("digest failure in ") + what);
}

// N must match the digest length of kind, because EVP_Digest writes that many bytes whatever the
// size of the array.
template <std::size_t N>
std::array<std::uint8_t, N> OneShot(HashKind kind, std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, N> out{};
  unsigned int size = 0;
  Check(EVP_Digest(data.data(), data.size(), out.data(), &size, DigestOf(kind), nullptr),
        "EVP_Digest");
  return out;
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
  return OneShot<16>(HashKind::Md5, data);
}

std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data) {
  return OneShot<20>(HashKind::Sha1, data);
}

std::string Md5Hex(std::string_view data) { return ToHex(Md5(AsBytes(data))); }
std::string Sha1Hex(std::string_view data) { return ToHex(Sha1(AsBytes(data))); }

std::string Md5FileHex(const std::filesystem::path& path) {
  Hasher hasher(HashKind::Md5);
  ReadFileChunks(path, [&](std::span<const std::uint8_t> chunk) { hasher.Update(chunk); });
  return ToHex(hasher.Final());
}

Hasher::Hasher(HashKind kind) : context_(std::make_unique<Context>()) {
  context_->md = DigestOf(kind);
  context_->ctx = EVP_MD_CTX_new();
  if (context_->ctx == nullptr) throw std::bad_alloc();
  Check(EVP_DigestInit_ex(context_->ctx, context_->md, nullptr), "EVP_DigestInit_ex");
}

// Defaulted here rather than in the header because unique_ptr needs the complete Context to delete
// it.
Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::Update(std::span<const std::uint8_t> data) {
  // Moving from a Hasher leaves its context_ null.
  if (!context_) throw std::logic_error("Hasher used after move");
  Check(EVP_DigestUpdate(context_->ctx, data.data(), data.size()), "EVP_DigestUpdate");
}

Bytes Hasher::Final() {
  if (!context_) throw std::logic_error("Hasher used after move");
  Bytes out(static_cast<std::size_t>(EVP_MD_get_size(context_->md)));
  unsigned int size = 0;
  Check(EVP_DigestFinal_ex(context_->ctx, out.data(), &size), "EVP_DigestFinal_ex");
  out.resize(size);
  Check(EVP_DigestInit_ex(context_->ctx, context_->md, nullptr), "EVP_DigestInit_ex");
  return out;
}

}  // namespace core
