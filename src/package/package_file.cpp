/*
 * Encrypts and decrypts whole package files. RC4 XORs data with a keystream, so Seal and Decrypt
 * are the same operation, and each call builds a new cipher because the keystream has to start
 * from its beginning.
 */
#include "package/package_file.h"

#include "core/rc4.h"
#include "package/package_config.h"

namespace Halvern {

std::string PackageFile::Key(std::string_view name) { return PackageConfig::HashPath(name, true); }

std::unique_ptr<ZipArchive> PackageFile::Open(std::string_view name, core::Bytes stored, std::string label) {
  core::RC4(Key(name)).XORKeyStreamInPlace(stored);
  return std::make_unique<ZipArchive>(std::move(stored), std::move(label));
}

core::Bytes PackageFile::Decrypt(std::string_view name, std::span<const std::uint8_t> stored) {
  return core::RC4(Key(name)).XORKeyStream(stored);
}

core::Bytes PackageFile::Seal(std::string_view name, core::Bytes archive) {
  core::RC4(Key(name)).XORKeyStreamInPlace(archive);
  return archive;
}

}  // namespace Halvern
