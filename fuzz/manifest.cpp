// The package manifest as read from a bundle or the content server, then checked (with and
// without requiring an https update address).
#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "fuzz_input.h"
#include "package/package_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto manifest = Halvern::PackageManifest::Parse(fuzz::Text(data, size), "Packages.manifest");
    try {
      manifest->Check(false, "Packages.manifest");
    } catch (const core::FormatError&) {
    }
    manifest->Check(size % 2 == 0, "Packages.manifest");
  } catch (const core::FormatError&) {
  }
  return 0;
}
