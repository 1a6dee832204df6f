// How an update replaces the packages on the device without a moment in which the manifest in
// force names a package file that does not match it, even when the process dies halfway:
//   1. every download is written (after its digest matched) to "<package>.download";
//   2. the staged packages are flushed to disk (side by side), then the new manifest is written to "Packages.manifest.download": from here on the update is
//      decided, and a later launch finishes it (Recover);
//   3. each staged package is renamed over its package; then the staged manifest over
//      "Packages.manifest"; then packages the new manifest no longer lists are deleted.
// Before step 2 the old content stays in force untouched; staged files left behind are removed.
#pragma once

#include <filesystem>
#include <string>

#include "package/package_manifest.h"

namespace Halvern {

class PackageInstall {
 public:
  PackageInstall() = delete;

  static inline const std::string kStagingSuffix = ".download";
  static inline const std::string kStagedManifest = "Packages.manifest.download";

  // persistent folder / "Packages" / name + ".download"
  static std::filesystem::path StagingFile(const std::filesystem::path& persistent, const std::string& name);

  // Steps 2 and 3 for the manifest whose changed packages are staged. Throws core::IoError.
  static void Commit(const std::filesystem::path& persistent, const PackageManifest& manifest);

  // Finishes an update decided by an earlier process (step 3) and removes staged files of one
  // that was not. True when an update was finished. Throws core::IoError.
  static bool Recover(const std::filesystem::path& persistent);

 private:
  static void Finish(const std::filesystem::path& persistent, const PackageManifest& manifest);
  static void RemoveStaged(const std::filesystem::path& persistent);
};

}  // namespace Halvern
