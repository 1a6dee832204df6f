#include "package/package_loader.h"

#include <filesystem>

#include "app/log.h"
#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"
#include "package/package_config.h"
#include "package/package_file.h"
#include "platform/engine/paths.h"

namespace Halvern {

std::shared_ptr<::Halvern::PackageManifest> PackageLoader::PackageManifest;
std::optional<std::string> PackageLoader::packageRoot_;
std::unordered_map<std::string, std::unique_ptr<ZipArchive>> PackageLoader::zipFileDict_;

std::string PackageLoader::ResolvePackage(std::string_view path) {
  const std::string hash = PackageConfig::HashPath(path, true);
  if (hash.empty()) return {};
  return PackageConfig::HashPath(hash.substr(0, 1), false);
}

std::optional<core::Bytes> PackageLoader::ReadAllBytes(std::string_view path) {
  const std::string hash = PackageConfig::HashPath(path, true);
  // Only an unsalted short path can lack a package digit or an entry name.
  if (hash.size() < 3) return std::nullopt;
  ZipArchive* archive = FindArchive(hash[0]);
  if (archive == nullptr) return std::nullopt;
  return archive->Read(std::string_view(hash).substr(2));
}

std::optional<std::string> PackageLoader::ReadAllText(std::string_view path) {
  return ReadAllText(path, TextEncoding::UTF8);
}

std::optional<std::string> PackageLoader::ReadAllText(std::string_view path, TextEncoding encoding) {
  const auto bytes = ReadAllBytes(path);
  if (!bytes) return std::nullopt;
  return DecodeText(*bytes, encoding);
}

std::optional<std::vector<std::string>> PackageLoader::ReadAllLines(std::string_view path) {
  const auto bytes = ReadAllBytes(path);
  if (!bytes) return std::nullopt;
  std::span<const std::uint8_t> text(*bytes);
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) text = text.subspan(3);
  return SplitLines(DecodeText(text, TextEncoding::UTF8));
}

void PackageLoader::Reset() { zipFileDict_.clear(); }

const std::string& PackageLoader::PackageRoot() {
  if (!packageRoot_) packageRoot_ = DefaultPackageRoot();
  return *packageRoot_;
}

void PackageLoader::SetPackageRoot(std::string root) {
  if (root.empty()) {
    packageRoot_.reset();
  } else {
    packageRoot_ = std::move(root);
  }
  zipFileDict_.clear();
}

std::string PackageLoader::DefaultPackageRoot() {
  const std::string base = PackageConfig::EnablePackageMode ? engine::Paths::PersistentDataPath() : engine::Paths::BundlePath();
  return core::PathJoin(base, PackageConfig::PackagePath);
}

ZipArchive* PackageLoader::FindArchive(char digit) {
  const std::string name = PackageConfig::HashPath(std::string_view(&digit, 1), false);
  if (const auto open = zipFileDict_.find(name); open != zipFileDict_.end()) return open->second.get();

  const std::string file = core::PathJoin(PackageRoot(), name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  core::Bytes stored = core::ReadFileBytes(file);

  if (PackageManifest) {
    const std::string* expected = PackageManifest->PackageHash.Find(name);
    if (expected == nullptr || *expected != core::ToHex(core::Md5(stored))) {
      Log::Error("package verify failed: " + name);
      return nullptr;
    }
  }

  auto archive = PackageFile::Open(name, std::move(stored), file);
  ZipArchive* result = archive.get();
  zipFileDict_.emplace(name, std::move(archive));
  return result;
}

}  // namespace Halvern
