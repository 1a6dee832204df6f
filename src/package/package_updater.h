// Updates the packages on the device from the content server. The local manifest's UpdateURL
// names the folder holding the server's "Packages.manifest"; when that names the same
// application version and a newer content version, every package whose digest changed (or that
// is new) is downloaded at once, each on RoutineRunner with its own retries (DownloadRetriesMax
// tries, 5 s time-out each, about a second apart), and only when all of them arrived does the
// new manifest come into force (PackageInstall: staged files, then the manifest, then obsolete
// packages deleted). Progress adds 100 in all: 20 at the start, 80 spread over the downloads.
//
// Checks on what the server sends: the manifest must parse, name packages by 40 lower-case hex
// digits, use an https UpdateURL and versions that parse ("GetPackageManifestFail" otherwise);
// each package arrives in its staging file (written and hashed on the web worker) and must match
// the manifest's digest before it can be installed (a mismatch is a failed try and the staged
// file is removed). Every way of ending calls updateSuccess exactly once; failures show an error
// tip first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "package/package_manifest.h"
#include "platform/engine/routine.h"

namespace Halvern {

struct PackageUpdateStats {
  std::int32_t updateCount = 0;
  std::int32_t successCount = 0;
  std::int32_t failedCount = 0;
  std::uint64_t bytesDownloaded = 0;  // bodies of successful tries (manifest included)
};

class PackageUpdater {
 public:
  PackageUpdater() = delete;

  // Time limit of each web request.
  static constexpr float kRequestTimeoutSeconds = 5.0f;
  // Pause after a failed try.
  static constexpr float kRetryPauseSeconds = 1.0f;

  static engine::Routine UpdatePackage(std::function<void(bool)> updateSuccess);

  // What the last run did, for the summary.
  static const PackageUpdateStats& LastRun() { return lastRun_; }

 private:
  static engine::Routine UpdatePackage(std::shared_ptr<PackageManifest> localPackageManifest,
                                       std::function<void(std::shared_ptr<PackageManifest>)> reportManifest);
  // Fetches url with retries; reports the body (empty when it went to saveTo), or none after
  // the last failed try. With an expected digest (computed on the web worker as the body
  // arrives), a body whose MD5 differs is a failed try and its file is removed.
  static engine::Routine DownloadFile(std::string url, std::int32_t retries, std::optional<std::string> expectedMd5,
                                      std::string saveTo,
                                      std::function<void(std::optional<core::Bytes>)> reportHandler);

  static inline PackageUpdateStats lastRun_;
};

}  // namespace Halvern
