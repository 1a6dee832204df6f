// Builds the bundle layout the client reads: "Packages.manifest" and "Packages/<name>" for each
// of up to sixteen packages, from a set of logical files. Uses the same hash salt setting as
// the client ("hash_salt"), and refuses to build without one, since unsalted names would give
// the content away. The output is reproducible: unchanged content gives the same package bytes
// and digests, so an updater downloads only the packages whose content changed.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "package/package_manifest.h"
#include "package/package_sources.h"

namespace Halvern {

struct PackageBuildOptions {
  std::string AppVersion;
  std::string Version;
  std::string UpdateURL;
};

class PackageBuilder {
 public:
  PackageBuilder() = delete;

  // One line per package written ("3/16 <name>: 12 files, 40312 bytes, 9120 stored").
  using Progress = std::function<void(const std::string& line)>;

  // Writes every package atomically, removes package files of an earlier build that the new
  // set no longer has, and writes the manifest last. Throws PackageError (no salt, bad content)
  // or core::IoError (unreadable source, unwritable output).
  static std::shared_ptr<PackageManifest> Build(const PackageSources& sources, const std::filesystem::path& bundleDir,
                                                const PackageBuildOptions& options, const Progress& progress = {});

  // True for names of the package-file shape: 40 lower-case hex digits.
  static bool IsPackageFileName(std::string_view name);
};

}  // namespace Halvern
