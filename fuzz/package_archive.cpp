// A decrypted package: the archive opened from memory and every entry read.
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"
#include "package/package_error.h"
#include "package/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Halvern::ZipArchive archive(core::Bytes(data, data + size), "fuzz");
    for (const auto& name : archive.EntryNames()) {
      try {
        archive.Read(name);
      } catch (const Halvern::PackageError&) {
      }
    }
  } catch (const Halvern::PackageError&) {
  }
  return 0;
}
