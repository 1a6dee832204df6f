/*
 * Turns a set of logical files into encrypted package files and a manifest that lists them. Build
 * hashes each logical path, groups the files by the first digit of the hash, and packs each group
 * that has files into one ZIP archive, which PackageFile::Seal encrypts. Outdated packages are
 * deleted after the new ones are written, and the manifest is saved last, so a new manifest
 * appears only once the packages it lists are in place.
 */
#include "package/package_builder.h"

#include <array>
#include <set>
#include <system_error>
#include <vector>

#include "core/digest.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/hex.h"
#include "core/settings.h"
#include "package/package_config.h"
#include "package/package_error.h"
#include "package/package_file.h"
#include "package/zip_archive_writer.h"

namespace Halvern {
namespace {

// The position of a digit is its value, so 'a' is found at 10. Build uses that as the group index,
// and IsPackageFileName uses the same string as its set of allowed characters.
constexpr std::string_view kDigits = "0123456789abcdef";

void RemoveStalePackages(const std::filesystem::path& folder, const std::set<std::string>& keep) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Subfolders and files whose names don't have the package shape are left alone, whoever put
    // them there.
    if (!entry.is_regular_file() || !PackageBuilder::IsPackageFileName(name) || keep.count(name)) continue;
    std::filesystem::remove(entry.path(), ec);
    if (ec) throw core::IoError("cannot remove stale package " + entry.path().string() + ": " + ec.message());
  }
  // If the folder can't be opened, the iterator starts at its end and the loop body doesn't run,
  // so the error surfaces here.
  if (ec) throw core::IoError("cannot list " + folder.string() + ": " + ec.message());
}

}  // namespace

// 40 digits are the 20 bytes of a SHA-1 in hex. Upper-case digits don't match.
bool PackageBuilder::IsPackageFileName(std::string_view name) {
  return name.size() == 40 && name.find_first_not_of(kDigits) == std::string_view::npos;
}

std::shared_ptr<PackageManifest> PackageBuilder::Build(const PackageSources& sources,
                                                       const std::filesystem::path& bundleDir,
                                                       const PackageBuildOptions& options, const Progress& progress) {
  // Without a salt HashPath returns the path unchanged, and the grouping below relies on a hex
  // digit in first place. The check comes before anything is written.
  if (core::Settings::Global().GetOr("hash_salt", "").empty()) {
    throw PackageError("the hash_salt setting is empty; packages need the client's salt");
  }

  // Entry names per package digit, each with its logical path.
  std::array<std::vector<std::pair<std::string, std::string>>, 16> groups;
  for (const std::string& logical : sources.LogicalPaths()) {
    const std::string hash = PackageConfig::HashPath(logical, true);
    // A hash such as "a/3f/9c..." goes to group 10 under the entry name "3f/9c...", since
    // substr(2) drops the first digit and its slash.
    groups[kDigits.find(hash[0])].emplace_back(hash.substr(2), logical);
  }
  std::size_t packageCount = 0;
  for (const auto& group : groups) packageCount += group.empty() ? 0u : 1u;

  const std::filesystem::path packageFolder = bundleDir / PackageConfig::PackagePath;
  auto manifest = std::make_shared<PackageManifest>();
  manifest->AppVersion = options.AppVersion;
  manifest->Version = options.Version;
  manifest->UpdateURL = options.UpdateURL;

  std::error_code ec;
  std::filesystem::create_directories(packageFolder, ec);
  if (ec) throw core::IoError("cannot create " + packageFolder.string() + ": " + ec.message());

  std::set<std::string> written;
  for (std::size_t digit = 0; digit < groups.size(); ++digit) {
    if (groups[digit].empty()) continue;
    ZipArchiveWriter writer;
    std::uint64_t contentBytes = 0;
    for (const auto& [entry, logical] : groups[digit]) {
      core::Bytes data = sources.Read(logical);
      // The size is added before the move, after which data can't be relied on to hold the
      // content.
      contentBytes += data.size();
      writer.Add(entry, std::move(data));
    }
    // The package name is the unsplit hash of the single digit, so group 10 is stored under
    // HashPath("a", false).
    const std::string name = PackageConfig::HashPath(kDigits.substr(digit, 1), false);
    const core::Bytes stored = PackageFile::Seal(name, writer.Finish());
    core::WriteFileAtomic(packageFolder / name, stored);
    // The digest covers the encrypted bytes, so a stored file can be compared with it without
    // being decrypted.
    manifest->PackageHash.Set(name, core::ToHex(core::Md5(stored)));
    written.insert(name);
    if (progress) {
      progress(std::to_string(written.size()) + "/" + std::to_string(packageCount) + " " + name + ": " +
               std::to_string(groups[digit].size()) + " files, " + std::to_string(contentBytes) + " bytes, " +
               std::to_string(stored.size()) + " stored");
    }
  }

  RemoveStalePackages(packageFolder, written);
  manifest->Save(bundleDir / PackageConfig::PackageManifest);
  return manifest;
}

}  // namespace Halvern
