// Helpers for tests that build content packages (the package, table and client tests): a salt
// setting for the test's duration, files and random content.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "core/bytes.h"
#include "core/files.h"
#include "core/settings.h"
#include "temp_dir.h"

namespace testsupport {

// Sets the hash_salt setting (and hides any environment override) while in scope.
class SaltScope {
 public:
  explicit SaltScope(const std::string& salt) {
    ::unsetenv("RAVELMOOR_HASH_SALT");
    core::Settings::Global().Set("hash_salt", salt);
  }
  ~SaltScope() { core::Settings::Global().Remove("hash_salt"); }
  SaltScope(const SaltScope&) = delete;
  SaltScope& operator=(const SaltScope&) = delete;
};

inline constexpr const char* kTestSalt = "Tq7vR2mXc9LpW4hZ8sNb";

inline void WriteFile(const std::filesystem::path& path, std::string_view text) { core::WriteFileAtomic(path, text); }

inline core::Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  core::Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  return data;
}

}  // namespace testsupport
