/*
 * Runs the bundle checks in two passes and collects findings as text instead of stopping at the
 * first. The first pass walks the manifest, opens the packages it can and notes their entry names,
 * then lists the folder for strays. The second, run only when sources are given, reads the logical
 * files through PackageLoader and counts how many entries each package ought to hold, so that the
 * two counts can be compared at the end.
 */
#include "package/package_verifier.h"

#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package/package_file.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"

namespace Halvern {
namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

}  // namespace

PackageVerifyReport PackageVerifier::Verify(const std::filesystem::path& bundleDir, const PackageSources* sources) {
  PackageVerifyReport report;
  const auto problem = [&](std::string text) { report.problems.push_back(std::move(text)); };

  std::shared_ptr<PackageManifest> manifest;
  try {
    PackageConfig::CheckHashSalt();
    manifest = PackageManifest::Load(bundleDir / PackageConfig::PackageManifest);
  } catch (const std::exception& e) {
    // Without a usable salt and manifest there is nothing to check against, so the run ends here.
    problem(e.what());
    return report;
  }

  // Hashes each digit the way package names are made, which gives the set of names a listed
  // package may have.
  std::map<std::string, char> digitOf;
  for (char digit : kDigits) digitOf[PackageConfig::HashPath(std::string_view(&digit, 1), false)] = digit;

  const std::filesystem::path folder = bundleDir / PackageConfig::PackagePath;
  // Entry names of every package that opened, to match against the sources.
  std::map<std::string, std::vector<std::string>> entriesOf;
  for (const auto& [name, digest] : manifest->PackageHash) {
    if (!digitOf.count(name)) {
      problem("package " + name + " is not named after a package digit (built with another hash_salt?)");
      continue;
    }
    const std::filesystem::path file = folder / name;
    std::error_code ec;
    // The error_code form turns a file system error into a "missing" problem instead of an
    // exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
      problem("package " + name + " is listed but missing");
      continue;
    }
    try {
      core::Bytes stored = core::ReadFileBytes(file);
      // The digest covers the bytes as stored, so it is taken before they are moved into
      // PackageFile::Open.
      if (core::ToHex(core::Md5(stored)) != digest) {
        problem("package " + name + " does not match its manifest digest");
        continue;
      }
      auto archive = PackageFile::Open(name, std::move(stored), file.string());
      std::vector<std::string> names = archive->EntryNames();
      for (const std::string& entry : names) {
        if (!archive->Read(entry)) problem("package " + name + ": entry " + entry + " cannot be read");
        ++report.entries;
      }
      // Reached only if no read threw, so a package with a throwing entry stays out of the surplus
      // check below.
      entriesOf[name] = std::move(names);
      ++report.packages;
    } catch (const std::exception& e) {
      problem(e.what());
    }
  }

  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!manifest->PackageHash.ContainsKey(name)) problem("file " + entry.path().string() + " is not in the manifest");
  }
  if (ec) problem("cannot list " + folder.string() + ": " + ec.message());

  if (sources == nullptr) return report;

  PackageLoader::SetPackageRoot(folder.string());
  PackageLoader::PackageManifest = manifest;
  std::map<std::string, std::size_t> expectedEntries;
  for (const std::string& logical : sources->LogicalPaths()) {
    // Counted before the read, so a file that fails to read still has its entry accounted for.
    ++expectedEntries[PackageLoader::ResolvePackage(logical)];
    try {
      const std::optional<core::Bytes> read = PackageLoader::ReadAllBytes(logical);
      if (!read) {
        problem("logical file " + logical + " is not in the packages");
      } else if (*read != sources->Read(logical)) {
        problem("logical file " + logical + " differs from its source");
      } else {
        ++report.logicalFiles;
      }
    } catch (const std::exception& e) {
      problem("logical file " + logical + ": " + e.what());
    }
  }
  for (const auto& [name, entries] : entriesOf) {
    const std::size_t expected = expectedEntries.count(name) ? expectedEntries[name] : 0;
    // With 12 entries and 10 logical files resolving here, 2 are reported. Only a surplus matters
    // at this point; absent files show up in the read-back.
    if (entries.size() > expected) {
      problem("package " + name + " holds " + std::to_string(entries.size() - expected) + " entries no source accounts for");
    }
  }
  return report;
}

}  // namespace Halvern
