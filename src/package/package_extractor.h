// Brings the persistent package set in line with the application bundle: on first start, after
// an application update, or after an extraction that was cut short (the lock file
// "Packages.lock" is still there), the manifest and every package are copied from the bundle to
// the persistent folder; otherwise nothing is copied. Either way PackageLoader::PackageManifest
// is set. Progress: +100 when nothing is copied; otherwise +20, then the rest of the 80 spread
// over the packages (base + 80 * k / n, rounded down).
//
// The lock is removed only when every copy succeeded. A persistent manifest that cannot be read
// or whose versions do not parse counts as absent. An update that an earlier process decided but
// did not finish is finished first (PackageInstall::Recover).
//
// Reading the bundle: plain file copies, or (Android, or when BundleThroughWebRequests is set)
// web requests for file:// addresses, as a bundle packed into the application must be read.
// A failed web read shows the "CopyFileFail" tip and the extraction goes on without that file;
// any other failure shows an error tip and ends the routine with the error (the lock stays).
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/routine.h"

namespace Halvern {

struct PackageExtractStats {
  bool extracted = false;  // a full extraction ran
  std::size_t packagesCopied = 0;
};

class PackageExtractor {
 public:
  PackageExtractor() = delete;

  // Read the bundle through web requests on every platform (it always is on Android).
  static inline bool BundleThroughWebRequests = false;

  static engine::Routine ExtractPackage();

  // What the last ExtractPackage did.
  static const PackageExtractStats& LastRun() { return lastRun_; }
  // Copies one file from the bundle to the persistent folder: below "Packages" on both sides
  // with packageFile set, else at the root of both.
  static engine::Routine ExtractFile(std::string filePath, bool packageFile);

 private:
  static engine::Routine ExtractFile(std::string filePath, bool packageFile, bool& copied);
  static engine::Routine CopyFile(std::string srcFile, std::string dstFile, bool& copied);
  static bool ReadsThroughWeb();

  static inline PackageExtractStats lastRun_;
};

}  // namespace Halvern
