/*
 * Copies the manifest and the packages from the application bundle to the persistent folder, with
 * a lock file marking an extraction that hasn't completed. ExtractPackage keeps the existing set
 * when there is no lock and UsableManifest accepts the manifest. Otherwise it creates the lock if
 * needed, clears the package folder, copies the manifest and then the packages it names.
 * ExtractFile works out both paths and CopyFile does the copying; its copied flag matters because
 * a failed web read doesn't throw.
 */
#include "package/package_extractor.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/log.h"
#include "app/util.h"
#include "core/errors.h"
#include "core/files.h"
#include "package/package_config.h"
#include "package/package_install.h"
#include "package/package_loader.h"
#include "package/package_notify.h"
#include "package/package_texts.h"
#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/web/web_request.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;

// The persistent manifest when it can be used as it is, else none.
std::shared_ptr<PackageManifest> UsableManifest(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return nullptr;
  try {
    auto manifest = PackageManifest::Load(file);
    // Check runs inside the try block, so a manifest that loads but fails it is also treated as
    // unusable.
    manifest->Check(false, file.string());
    // A different application version means the set belongs to another build, so the bundle's own
    // set has to replace it.
    if (Util::VersionCompare(manifest->AppVersion, PackageConfig::AppVersion) != 0) return nullptr;
    return manifest;
  } catch (const std::exception& e) {
    Log::Warn("Persistent manifest unusable, extracting again:", e.what());
    return nullptr;
  }
}

// Shows the error tip, then raises the error that ends the extraction.
[[noreturn]] void FailStep(const std::string& detail) {
  PackageNotify::ChangeTips(PackageTexts::Get("ExtractPackageFail", {detail}), true);
  throw core::IoError(detail);
}

std::string FileUrl(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return "file://" + (ec ? path : absolute.generic_string());
}

}  // namespace

bool PackageExtractor::ReadsThroughWeb() {
  return BundleThroughWebRequests || engine::App::PlatformName() == "Android";
}

engine::Routine PackageExtractor::ExtractPackage() {
  // Cleared first, so LastRun describes this run even when it ends early or fails.
  lastRun_ = PackageExtractStats{};
  const fs::path persistent = engine::Paths::PersistentFolder();
  const fs::path lockFile = persistent / PackageConfig::PackageLock;
  const fs::path manifestFile = persistent / PackageConfig::PackageManifest;
  std::error_code ec;

  // A lock that is already there means an earlier extraction didn't complete, so the persistent
  // manifest isn't consulted and everything is copied again.
  if (!fs::exists(lockFile, ec)) {
    try {
      // This has to come before the manifest is read, because finishing an update replaces that
      // file.
      if (PackageInstall::Recover(persistent)) Log::Info("Finished the content update of an earlier launch");
    } catch (const core::IoError& e) {
      FailStep(e.what());
    }
    if (auto manifest = UsableManifest(manifestFile)) {
      PackageLoader::PackageManifest = std::move(manifest);
      PackageNotify::AddProgress(100);
      co_return;
    }
    fs::create_directories(persistent, ec);
    // The lock is created before anything is deleted. If the process stops at a later point, the
    // lock is still there and the next launch extracts again.
    std::ofstream lock(lockFile, std::ios::binary | std::ios::trunc);
    if (!lock) FailStep("cannot create " + lockFile.string());
  }

  fs::remove_all(persistent / PackageConfig::PackagePath, ec);
  if (ec) FailStep("cannot delete " + (persistent / PackageConfig::PackagePath).string() + ": " + ec.message());
  // A staged manifest left here would make a later Recover finish an update whose staged packages
  // were just deleted with the folder.
  fs::remove(persistent / PackageInstall::kStagedManifest, ec);

  lastRun_.extracted = true;
  PackageNotify::ChangeTips(PackageTexts::Get("ExtractPackage"), false);
  PackageNotify::AddProgress(20);
  // Read back after the 20 are added, so the packages' share starts from whatever progress had
  // been reached.
  const std::int32_t base = PackageNotify::Progress();

  bool allCopied = true;
  bool copied = false;
  co_await ExtractFile(PackageConfig::PackageManifest, false, copied);
  std::shared_ptr<PackageManifest> manifest;
  try {
    // The copy in the persistent folder is loaded, not the bundle's file, so the package names
    // below come from what was stored.
    manifest = PackageManifest::Load(manifestFile);
    manifest->Check(false, manifestFile.string());
  } catch (const std::exception& e) {
    FailStep(e.what());
  }
  PackageLoader::PackageManifest = manifest;

  // A copy of the names: scripts may edit the manifest while the copies run.
  const std::vector<std::string> names = manifest->PackageHash.Keys();
  const auto n = static_cast<std::int64_t>(names.size());
  std::int64_t k = 0;
  // With no packages the loop doesn't run, so the remaining 80 are added here.
  if (n == 0) PackageNotify::SetProgress(base + 80);
  for (const std::string& name : names) {
    co_await ExtractFile(name, true, copied);
    // One missing package keeps this false for the rest of the run. Only a failed web read gets
    // this far with copied false; other failures throw.
    allCopied = allCopied && copied;
    lastRun_.packagesCopied += copied ? 1 : 0;
    ++k;
    // The multiplication comes first because k / n alone would be 0 until the last package. With
    // base 20 and three packages the steps are 46, 73 and 100.
    PackageNotify::SetProgress(static_cast<std::int32_t>(base + 80 * k / n));
  }
  // The routine ends without an error here, but the lock stays, and that is what starts the next
  // extraction.
  if (!allCopied) {
    Log::Error("Extraction incomplete; it runs again at the next launch");
    co_return;
  }
  fs::remove(lockFile, ec);
}

engine::Routine PackageExtractor::ExtractFile(std::string filePath, bool packageFile) {
  bool copied = false;
  co_await ExtractFile(std::move(filePath), packageFile, copied);
}

// copied refers to a variable in the awaiting coroutine, which has to stay alive until this one
// ends; the callers here await it directly. filePath is a value because the coroutine can outlast
// the caller's string.
engine::Routine PackageExtractor::ExtractFile(std::string filePath, bool packageFile, bool& copied) {
  const std::string folder = packageFile ? PackageConfig::PackagePath : std::string();
  const std::string relative = core::PathJoin(folder, filePath);
  co_await CopyFile(core::PathJoin(engine::Paths::BuiltInFolder(), relative),
                    core::PathJoin(engine::Paths::PersistentFolder(), relative), copied);
}

engine::Routine PackageExtractor::CopyFile(std::string srcFile, std::string dstFile, bool& copied) {
  // Reset first, so that each way out other than a completed copy reports false.
  copied = false;
  std::error_code ec;
  fs::create_directories(fs::path(dstFile).parent_path(), ec);
  if (ReadsThroughWeb()) {
    auto request = engine::WebRequest::Get(FileUrl(srcFile));
    co_await request;
    // The target hasn't been touched yet, so a failed read leaves a file already there as it was.
    if (request->Outcome() != engine::WebOutcome::Ok) {
      PackageNotify::ChangeTips(PackageTexts::Get("CopyFileFail", {srcFile, request->Error()}), true);
      co_return;
    }
    try {
      core::WriteFileAtomic(dstFile, request->Body());
    } catch (const core::IoError& e) {
      PackageNotify::ChangeTips(PackageTexts::Get("CopyFileFail", {srcFile, e.what()}), true);
      throw;
    }
    copied = true;
    co_return;
  }
  try {
    // The manifest replaces its file atomically; a package file cut short by a crash is caught
    // by the lock (extraction again) and by the digest check when it is read.
    if (fs::path(dstFile).filename() == PackageConfig::PackageManifest) {
      core::WriteFileAtomic(dstFile, core::ReadFileBytes(srcFile));
    } else {
      // Without overwrite_existing, copy_file would fail when the target is already there, as it
      // can be when a script extracts a single file again.
      fs::copy_file(srcFile, dstFile, fs::copy_options::overwrite_existing);
    }
  } catch (const std::exception& e) {
    PackageNotify::ChangeTips(PackageTexts::Get("CopyFileFail", {srcFile, e.what()}), true);
    throw core::IoError("cannot copy " + srcFile + " to " + dstFile + ": " + e.what());
  }
  copied = true;
  // Waits for the end of the frame after each file, so a long run of plain copies doesn't hold up
  // a single frame. The web branch has already waited for its request.
  co_await engine::WaitEndOfFrame();
}

}  // namespace Halvern
