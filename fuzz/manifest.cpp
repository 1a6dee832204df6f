// The package manifest as read from a bundle or the content server.
#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "fuzz_input.h"
#include "package/package_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Halvern::PackageManifest::Parse(fuzz::Text(data, size), "Packages.manifest");
  } catch (const core::FormatError&) {
  }
  return 0;
}
