#include "package/package_loader.h"

#include <filesystem>
#include <future>
#include <system_error>

#include "app/log.h"
#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"
#include "package/package_config.h"
#include "package/package_file.h"
#include "platform/engine/paths.h"

namespace Halvern {
namespace {

// Below this a helper thread costs more than it saves.
constexpr std::size_t kParallelDigestBytes = 1u << 20;

}  // namespace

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
  const std::string base = PackageConfig::EnablePackageMode ? engine::Paths::PersistentFolder() : engine::Paths::BuiltInFolder();
  return core::PathJoin(base, PackageConfig::PackagePath);
}

// The archive bytes when the stored bytes have the expected MD5, else none. The digest of a large
// package is computed on a helper thread while this one decrypts, so verification adds little
// to the time a package takes to open; the archive is only opened once the digest matched.
std::optional<core::Bytes> PackageLoader::VerifyAndDecrypt(const std::string& name, const core::Bytes& stored,
                                                           const std::string& expected) {
  const auto digestOf = [&stored] { return core::ToHex(core::Md5(stored)); };
  if (stored.size() < kParallelDigestBytes) {
    if (digestOf() != expected) return std::nullopt;
    return PackageFile::Decrypt(name, stored);
  }
  std::future<std::string> digest;
  try {
    digest = std::async(std::launch::async, digestOf);
  } catch (const std::system_error&) {
    digest = std::async(std::launch::deferred, digestOf);  // no thread to spare: hash here
  }
  core::Bytes decrypted = PackageFile::Decrypt(name, stored);
  if (digest.get() != expected) return std::nullopt;
  return decrypted;
}

ZipArchive* PackageLoader::FindArchive(char digit) {
  const std::string name = PackageConfig::HashPath(std::string_view(&digit, 1), false);
  if (const auto open = zipFileDict_.find(name); open != zipFileDict_.end()) return open->second.get();

  const std::string file = core::PathJoin(PackageRoot(), name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  core::Bytes stored = core::ReadFileBytes(file);

  std::unique_ptr<ZipArchive> archive;
  if (PackageManifest) {
    const std::string* expected = PackageManifest->PackageHash.Find(name);
    std::optional<core::Bytes> decrypted;
    if (expected != nullptr) decrypted = VerifyAndDecrypt(name, stored, *expected);
    if (!decrypted) {
      Log::Error("package verify failed: " + name);
      return nullptr;
    }
    archive = std::make_unique<ZipArchive>(std::move(*decrypted), file);
  } else {
    archive = PackageFile::Open(name, std::move(stored), file);
  }
  ZipArchive* result = archive.get();
  zipFileDict_.emplace(name, std::move(archive));
  return result;
}

}  // namespace Halvern
