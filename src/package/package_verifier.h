// Checks a built bundle the way the client will read it: the manifest parses, every listed
// package exists with its digest and is named after a package digit under the current salt,
// no unlisted package file lies beside them, every package decrypts and opens, and every entry
// reads back whole. Given the sources, every logical file is read back through PackageLoader
// and compared byte for byte, and no package holds an entry that no source accounts for.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "package/package_sources.h"

namespace Halvern {

struct PackageVerifyReport {
  std::vector<std::string> problems;
  std::size_t packages = 0;      // packages that opened
  std::size_t entries = 0;       // entries read back
  std::size_t logicalFiles = 0;  // logical files that matched their source

  bool Ok() const { return problems.empty(); }
};

class PackageVerifier {
 public:
  PackageVerifier() = delete;

  // With sources, the read-back goes through PackageLoader, which is left pointed at the
  // bundle's package folder and manifest.
  static PackageVerifyReport Verify(const std::filesystem::path& bundleDir, const PackageSources* sources = nullptr);
};

}  // namespace Halvern
