/*
 * Runs an update as nested coroutines that hand results back through callbacks. The public
 * UpdatePackage gives the local manifest to the private overload, which fetches the remote one,
 * compares the two, starts one DownloadFile routine per changed package on RoutineRunner and waits
 * for them before committing. After that, reportManifest puts the new manifest into PackageLoader
 * and updateSuccess receives the verdict. The figures in lastRun_ are static and reset at the
 * start, so overlapping runs would mix them.
 */
#include "package/package_updater.h"

#include <filesystem>
#include <vector>

#include "app/log.h"
#include "app/routine_runner.h"
#include "app/util.h"
#include "core/digest.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/hex.h"
#include "package/package_config.h"
#include "package/package_install.h"
#include "package/package_loader.h"
#include "package/package_notify.h"
#include "package/package_texts.h"
#include "platform/engine/paths.h"
#include "platform/engine/web/web_request.h"

namespace Halvern {
namespace {

// Counters of one run's downloads, shared with the download routines (which outlive nothing
// but may be stopped on their own).
struct Downloads {
  std::int32_t updateCount = 0;
  std::int32_t successCount = 0;
  std::int32_t failedCount = 0;
  std::int32_t base = 0;
};

// The reason goes to the log only; the player sees the general tip.
void ManifestFail(const std::string& why) {
  Log::Error("Package manifest refused:", why);
  PackageNotify::ChangeTips(PackageTexts::Get("GetPackageManifestFail"), true);
}

}  // namespace

engine::Routine PackageUpdater::UpdatePackage(std::function<void(bool)> updateSuccess) {
  // Reset before any early return, so that LastRun never shows the figures of an earlier run.
  lastRun_ = {};
  std::shared_ptr<PackageManifest> result = PackageLoader::PackageManifest;
  if (!result) {
    ManifestFail("no local manifest (the packages were not extracted)");
    if (updateSuccess) updateSuccess(false);
    co_return;
  }
  PackageNotify::ChangeVersion(result->Version);
  try {
    // result starts as the local manifest and changes only if the callback runs. When there is
    // nothing newer the callback is not called, so result stays local and the run counts as a
    // success. The reference stays valid because this coroutine's frame is kept while it waits.
    co_await UpdatePackage(result, [&result](std::shared_ptr<PackageManifest> remote) {
      result = std::move(remote);
      // A null report marks failure but leaves the manifest in PackageLoader as it was.
      if (result) PackageLoader::PackageManifest = result;
    });
  } catch (const std::exception& e) {
    // Catches what the nested routine does not handle itself, such as a missing RoutineRunner.
    Log::Error("Package update failed:", e.what());
    PackageNotify::ChangeTips(PackageTexts::Get("UpdatePackageFail"), true);
    result = nullptr;
  }
  if (result) {
    // Also reached without an update, where it sets the local version.
    PackageConfig::Version = result->Version;
    PackageNotify::ChangeVersion(result->Version);
  }
  if (updateSuccess) updateSuccess(result != nullptr);
}

engine::Routine PackageUpdater::UpdatePackage(std::shared_ptr<PackageManifest> local,
                                              std::function<void(std::shared_ptr<PackageManifest>)> reportManifest) {
  PackageNotify::ChangeTips(PackageTexts::Get("CheckPackageUpdate"), false);
  if (!local->UpdateURL.starts_with("https://")) {
    ManifestFail("the update address of the local manifest is not https");
    reportManifest(nullptr);
    co_return;
  }
  const std::string manifestUrl = core::PathJoin(local->UpdateURL, PackageConfig::PackageManifest);
  std::optional<core::Bytes> text;
  // No digest is known for the manifest and no file is named, so the body comes back in memory and
  // is judged by Parse and Check.
  co_await DownloadFile(manifestUrl, PackageConfig::DownloadRetriesMax, std::nullopt, {},
                        [&text](std::optional<core::Bytes> body) { text = std::move(body); });
  if (!text) {
    PackageNotify::ChangeTips(PackageTexts::Get("GetPackageManifestFail"), true);
    reportManifest(nullptr);
    co_return;
  }
  std::shared_ptr<PackageManifest> remote;
  bool newer = false;
  try {
    remote = PackageManifest::Parse(core::ToString(*text), manifestUrl);
    remote->Check(true, manifestUrl);
    // Another application version counts as not newer, as does an equal or lower content version;
    // neither is an error.
    newer = Util::VersionCompare(local->AppVersion, remote->AppVersion) == 0 &&
            Util::VersionCompare(local->Version, remote->Version) < 0;
  } catch (const core::FormatError& e) {
    ManifestFail(e.what());
    reportManifest(nullptr);
    co_return;
  }
  if (!newer) {
    // The whole share of the update phase is added at once, as no downloads will follow.
    PackageNotify::AddProgress(100);
    co_return;
  }

  PackageNotify::ChangeTips(PackageTexts::Get("UpdatePackage", {remote->Version}), false);
  PackageNotify::AddProgress(20);
  auto run = std::make_shared<Downloads>();
  // Taken after the 20 have been added, so the downloads count up from there.
  run->base = PackageNotify::Progress();

  std::vector<std::pair<std::string, std::string>> changed;
  for (const auto& [name, digest] : remote->PackageHash) {
    const std::string* had = local->PackageHash.Find(name);
    // Packages that are unchanged are skipped; a new one has no local entry and so counts as
    // changed.
    if (had == nullptr || *had != digest) changed.emplace_back(name, digest);
  }
  run->updateCount = static_cast<std::int32_t>(changed.size());
  lastRun_.updateCount = run->updateCount;

  const std::string persistent = engine::Paths::PersistentFolder();
  // The packages come from the address in the remote manifest, which may differ from the one the
  // manifest was fetched from.
  const std::string packagesUrl = core::PathJoin(remote->UpdateURL, PackageConfig::PackagePath);
  std::vector<engine::RoutineHandle> downloads;
  RoutineRunner* runner = RoutineRunner::Instance();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(persistent) / PackageConfig::PackagePath, ec);
  for (const auto& [name, digest] : changed) {
    const std::string url = core::PathJoin(packagesUrl, name);
    const std::filesystem::path staged = PackageInstall::StagingFile(persistent, name);
    // Holds run by shared pointer, so the counters live as long as any handler does.
    auto handler = [run](std::optional<core::Bytes> arrived) {
      if (!arrived) {
        ++run->failedCount;
        return;
      }
      ++run->successCount;
      // Set from base instead of added, so rounding does not build up: three packages give base +
      // 26, + 53 and + 80. updateCount is not zero here, since a handler exists only for a changed
      // package.
      PackageNotify::SetProgress(run->base + static_cast<std::int32_t>(80LL * run->successCount / run->updateCount));
    };
    if (runner == nullptr) throw std::runtime_error("RoutineRunner is gone; cannot download");
    downloads.push_back(
        runner->StartRoutine(DownloadFile(url, PackageConfig::DownloadRetriesMax, digest, staged.string(), handler)));
  }
  // A download stopped from outside (RoutineRunner reset) never reports: it counts as failed.
  co_await engine::WaitUntil([&] {
    // With no changed packages this is true at once, and the new manifest is still committed
    // below.
    if (run->successCount + run->failedCount >= run->updateCount) return true;
    for (const auto& download : downloads) {
      if (download.IsRunning()) return false;
    }
    return true;
  });
  // Worked out from the successes so that stopped downloads are included: of 5 packages with 3
  // successes, 1 reported failure and 1 stopped, 2 have failed.
  run->failedCount = run->updateCount - run->successCount;
  lastRun_.successCount = run->successCount;
  lastRun_.failedCount = run->failedCount;

  if (run->failedCount > 0) {
    Log::Errorf("Update package failed: success={0}, failed={1}", run->successCount, run->failedCount);
    PackageNotify::ChangeTips(PackageTexts::Get("UpdatePackageFail"), true);
    try {
      PackageInstall::Recover(persistent);  // no staged manifest: removes the staged packages
    } catch (const core::IoError& e) {
      Log::Warn("Staged packages not removed:", e.what());
    }
    reportManifest(nullptr);
    co_return;
  }
  try {
    // Must come before reportManifest(remote), so that PackageLoader does not get a manifest whose
    // packages were not installed.
    PackageInstall::Commit(persistent, *remote);
  } catch (const core::IoError& e) {
    Log::Error("Update not installed:", e.what());
    PackageNotify::ChangeTips(PackageTexts::Get("UpdatePackageFail"), true);
    reportManifest(nullptr);
    co_return;
  }
  reportManifest(remote);
}

engine::Routine PackageUpdater::DownloadFile(std::string url, std::int32_t retries, std::optional<std::string> expectedMd5,
                                             std::string saveTo,
                                             std::function<void(std::optional<core::Bytes>)> reportHandler) {
  engine::WebRequestOptions options;
  options.timeoutSeconds = kRequestTimeoutSeconds;
  options.saveTo = saveTo;
  options.md5 = expectedMd5.has_value();
  // retries counts all tries, not the extra ones: 3 means up to three requests with two pauses
  // between them. Zero or less reports none without a request.
  for (std::int32_t attempt = 0; attempt < retries; ++attempt) {
    auto request = engine::WebRequest::Get(url, options);
    co_await request;
    std::string error;
    if (request->Outcome() != engine::WebOutcome::Ok) {
      error = request->Error();
    } else if (expectedMd5 && request->BodyMd5() != *expectedMd5) {
      error = "MD5 " + request->BodyMd5() + " differs from the manifest's " + *expectedMd5;
      std::error_code ignored;
      // Removed so that a body with the wrong digest does not stay in the staging folder; failure
      // to remove it is ignored.
      if (!saveTo.empty()) std::filesystem::remove(saveTo, ignored);
    }
    if (error.empty()) {
      Log::Infof("Download: {0} success", url);
      lastRun_.bytesDownloaded += request->BytesReceived();
      core::Bytes body = request->Body();
      reportHandler(std::move(body));
      co_return;
    }
    // Shown after each failed try, even if a later one succeeds.
    PackageNotify::ChangeTips(PackageTexts::Get("DownloadFileFail", {url, error}), true);
    // No pause after the last try, so the failure is reported without delay.
    if (attempt + 1 < retries) co_await engine::WaitRealSeconds(kRetryPauseSeconds);
  }
  Log::Errorf("Download: {0} failed", url);
  reportHandler(std::nullopt);
}

}  // namespace Halvern
