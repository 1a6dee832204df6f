/*
 * Puts the downloaded packages of an update in place so that an interrupted run can be completed
 * later. Commit flushes the staged files and then writes the staged manifest, which marks the
 * update as decided. Finish renames the packages, then the manifest, and last deletes packages
 * that are no longer listed. Recover repeats Finish from a staged manifest, and with none there
 * clears leftover staged files.
 */
#include "package/package_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "package/package_config.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;

fs::path PackageFolder(const fs::path& persistent) { return persistent / PackageConfig::PackagePath; }

void Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw core::IoError("cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
}

// A file that is already gone isn't an error for fs::remove, so only a real failure to delete
// throws.
void Remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  if (ec) throw core::IoError("cannot delete " + file.string() + ": " + ec.message());
}

// Flushes each file's data to disk, all at once (one flush after another would wait for each).
void FlushFiles(const std::vector<fs::path>& files) {
  std::vector<std::future<std::string>> flushes;
  for (const auto& file : files) {
    // The launch::async policy gives each flush its own thread; the default policy could put the
    // work off until get is called.
    flushes.push_back(std::async(std::launch::async, [file]() -> std::string {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
      const bool ok = ::fdatasync(fd) == 0;
      // Saved before close, which may overwrite errno.
      const int error = errno;
      ::close(fd);
      return ok ? std::string() : "cannot flush " + file.string() + ": " + std::strerror(error);
    }));
  }
  std::string failure;
  for (auto& flush : flushes) {
    // Each future is waited for even after a failure, and the first error in list order is the one
    // reported.
    std::string error = flush.get();
    if (failure.empty()) failure = std::move(error);
  }
  if (!failure.empty()) throw core::IoError(failure);
}

}  // namespace

// The staged file sits in the same folder as its final name, so putting it in place is a rename
// and not a copy.
fs::path PackageInstall::StagingFile(const fs::path& persistent, const std::string& name) {
  return PackageFolder(persistent) / (name + kStagingSuffix);
}

void PackageInstall::Commit(const fs::path& persistent, const PackageManifest& manifest) {
  std::vector<fs::path> staged;
  std::error_code ec;
  for (const auto& [name, digest] : manifest.PackageHash) {
    // A listed package without a staged file isn't part of this change and needs no flush.
    if (fs::exists(StagingFile(persistent, name), ec)) staged.push_back(StagingFile(persistent, name));
  }
  // The data has to reach the disk before the staged manifest exists. Otherwise a power loss could
  // leave a decided update with incomplete packages.
  FlushFiles(staged);
  core::WriteFileAtomic(persistent / kStagedManifest, manifest.ToJson());
  Finish(persistent, manifest);
}

void PackageInstall::Finish(const fs::path& persistent, const PackageManifest& manifest) {
  std::error_code ec;
  for (const auto& [name, digest] : manifest.PackageHash) {
    const fs::path staged = StagingFile(persistent, name);
    // Skipping missing staged files makes Finish repeatable. If a run stopped after renaming one
    // of three packages, the next one finds two staged files and moves those.
    if (fs::exists(staged, ec)) Rename(staged, PackageFolder(persistent) / name);
  }
  // The manifest moves only after the packages. Until then the staged manifest stays, and Recover
  // can still find it and go on.
  Rename(persistent / kStagedManifest, persistent / PackageConfig::PackageManifest);
  // Packages the new content no longer lists.
  std::vector<fs::path> obsolete;
  // The paths are collected first and deleted afterwards, so the folder doesn't change while it is
  // being listed.
  for (fs::directory_iterator it(PackageFolder(persistent), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (PackageManifest::IsPackageName(file) && manifest.PackageHash.Find(file) == nullptr) obsolete.push_back(it->path());
  }
  for (const auto& file : obsolete) Remove(file);
}

void PackageInstall::RemoveStaged(const fs::path& persistent) {
  std::error_code ec;
  std::vector<fs::path> staged;
  for (fs::directory_iterator it(PackageFolder(persistent), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().ends_with(kStagingSuffix)) staged.push_back(it->path());
  }
  for (const auto& file : staged) Remove(file);
}

bool PackageInstall::Recover(const fs::path& persistent) {
  const fs::path stagedManifest = persistent / kStagedManifest;
  std::error_code ec;
  if (fs::exists(stagedManifest, ec)) {
    std::shared_ptr<PackageManifest> manifest;
    try {
      manifest = PackageManifest::Load(stagedManifest);
      manifest->Check(false, stagedManifest.string());
    } catch (const core::FormatError&) {
      // Written atomically, so this is not a cut-short write; the update is dropped.
      Remove(stagedManifest);
    }
    if (manifest) {
      Finish(persistent, *manifest);
      return true;
    }
  }
  // Without a staged manifest the update was never decided, so its staged files are dropped and
  // the current packages stay in use.
  RemoveStaged(persistent);
  return false;
}

}  // namespace Halvern
