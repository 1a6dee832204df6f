// MD5 and SHA-1 through OpenSSL's EVP interface: one-shot helpers and a streaming Hasher.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace core {

enum class HashKind { Md5, Sha1 };

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
std::array<std::uint8_t, 20> Sha1(std::span<const std::uint8_t> data);

// Lower-case hex digest of the bytes of the text.
std::string Md5Hex(std::string_view data);
std::string Sha1Hex(std::string_view data);

// Lower-case hex MD5 of a file's content, read in chunks; throws IoError naming the path.
std::string Md5FileHex(const std::filesystem::path& path);

// Incremental digest; Final() ends it and returns the digest (16 or 20 bytes).
class Hasher {
 public:
  explicit Hasher(HashKind kind);
  ~Hasher();
  Hasher(Hasher&&) noexcept;
  Hasher& operator=(Hasher&&) noexcept;
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void Update(std::span<const std::uint8_t> data);
  void Update(std::string_view data) { Update(AsBytes(data)); }
  // After Final the hasher starts over, ready for a new message.
  Bytes Final();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace core
