// The encryption layer of a package file: a ZIP archive encrypted as a whole with RC4, keyed by
// the UTF-8 bytes of the split hash of the package file's own name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "package/zip_archive.h"

namespace Halvern {

class PackageFile {
 public:
  PackageFile() = delete;

  // The RC4 key of the package file `name`: PackageConfig::HashPath(name, true).
  static std::string Key(std::string_view name);

  // Decrypts the stored bytes of package `name` and opens the archive from memory; throws
  // PackageError naming `label` (the file) when the result is not a readable archive.
  static std::unique_ptr<ZipArchive> Open(std::string_view name, core::Bytes stored, std::string label);

  // The archive bytes of stored package bytes, in a new buffer.
  static core::Bytes Decrypt(std::string_view name, std::span<const std::uint8_t> stored);

  // Encrypts archive bytes into the stored form of package `name`.
  static core::Bytes Seal(std::string_view name, core::Bytes archive);
};

}  // namespace Halvern
