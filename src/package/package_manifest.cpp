/*
 * Reads, checks and writes the package manifest as JSON. Parse tests only the shape, meaning which
 * fields exist and their types; Check tests the values, so a manifest from outside needs both
 * calls. Load and Save wrap Parse and ToJson with file access, and Load does not run Check.
 * Failures in the text surface as core::FormatError, with the source name in front when reading.
 */
#include "package/package_manifest.h"

#include <nlohmann/json.hpp>

#include "app/util.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/json_parse.h"

namespace Halvern {
namespace {

using Json = nlohmann::ordered_json;

// Upper-case digits fail on purpose of the format: digests are compared as plain strings, so each
// may have only one spelling.
bool LowerHex(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A missing field and one of another type, such as a number, give the same error.
std::string StringField(const Json& json, const char* name, std::string_view source) {
  const auto found = json.find(name);
  if (found == json.end() || !found->is_string()) {
    throw core::FormatError(std::string(source) + ": \"" + name + "\" must be a string");
  }
  return found->get<std::string>();
}

}  // namespace

std::shared_ptr<PackageManifest> PackageManifest::Parse(std::string_view json, std::string_view source) {
  const Json root = core::ParseJson<Json>(json, std::string(source));
  if (!root.is_object()) throw core::FormatError(std::string(source) + " must hold a JSON object");

  auto manifest = std::make_shared<PackageManifest>();
  manifest->AppVersion = StringField(root, "AppVersion", source);
  manifest->Version = StringField(root, "Version", source);
  manifest->UpdateURL = StringField(root, "UpdateURL", source);

  const auto hashes = root.find("PackageHash");
  if (hashes == root.end() || !hashes->is_object()) {
    throw core::FormatError(std::string(source) + ": \"PackageHash\" must be an object");
  }
  // Names and digests are taken as they stand here; their form is tested by Check.
  for (const auto& [name, digest] : hashes->items()) {
    if (!digest.is_string()) {
      throw core::FormatError(std::string(source) + ": digest of package " + name + " must be a string");
    }
    manifest->PackageHash.Set(name, digest.get<std::string>());
  }
  return manifest;
}

bool PackageManifest::IsPackageName(std::string_view name) { return LowerHex(name, 40); }

void PackageManifest::Check(bool requireHttps, std::string_view source) const {
  const std::string where(source);
  try {
    // The result is dropped because only the parsing matters; either version may be the higher
    // one.
    Util::VersionCompare(AppVersion, Version);  // throws for a version that does not parse
  } catch (const core::FormatError& e) {
    throw core::FormatError(where + ": " + e.what());
  }
  if (requireHttps && !UpdateURL.starts_with("https://")) {
    throw core::FormatError(where + ": \"UpdateURL\" must be an https address");
  }
  for (const auto& [name, digest] : PackageHash) {
    if (!IsPackageName(name)) throw core::FormatError(where + ": \"" + name + "\" is not a package name");
    if (!LowerHex(digest, 32)) throw core::FormatError(where + ": digest of package " + name + " is not an MD5");
  }
}

std::shared_ptr<PackageManifest> PackageManifest::Load(const std::filesystem::path& path) {
  return Parse(core::ReadFileText(path), path.string());
}

std::string PackageManifest::ToJson() const {
  // Json is the ordered variant, so keys are written in insertion order instead of being sorted by
  // name.
  Json hashes = Json::object();
  for (const auto& [name, digest] : PackageHash) hashes[name] = digest;
  Json root = Json::object();
  root["AppVersion"] = AppVersion;
  root["Version"] = Version;
  root["UpdateURL"] = UpdateURL;
  root["PackageHash"] = std::move(hashes);
  // dump throws type_error when a string is not valid UTF-8; callers get FormatError instead, as
  // from Parse.
  try {
    return root.dump(2) + "\n";
  } catch (const Json::type_error&) {
    throw core::FormatError("manifest text is not valid UTF-8");
  }
}

// ToJson finishes before the write begins, so text that cannot be encoded leaves the existing file
// untouched.
void PackageManifest::Save(const std::filesystem::path& path) const { core::WriteFileAtomic(path, ToJson()); }

}  // namespace Halvern
