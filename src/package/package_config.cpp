/*
 * Derives the hashed names and the addresses the package store works with, and checks the salt
 * they depend on. HashPath is used for package names, archive entries and package keys alike, so a
 * change to its result makes existing packages unreadable.
 */
#include "package/package_config.h"

#include <algorithm>
#include <cstdlib>

#include "app/util.h"
#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"
#include "package/package_error.h"

namespace Halvern {

// A missing setting gives an empty string, which HashPath takes as no hashing and CheckHashSalt as
// an error.
std::string PackageConfig::HashSalt() { return core::Settings::Global().GetOr("hash_salt", ""); }

void PackageConfig::CheckHashSalt() {
  const std::string variable = core::Settings::EnvironmentName("hash_salt");
  const char* environment = std::getenv(variable.c_str());
  // getenv returns null for a variable that isn't set and "" for one set to nothing; only the
  // second is refused here.
  if (environment != nullptr && *environment == '\0') throw PackageError(variable + " is set but empty: it must hold the hash salt");
  const std::string salt = HashSalt();
  if (salt.empty()) {
    throw PackageError("no hash salt given: \"hash_salt\" in the settings (--settings FILE) or " + variable);
  }
  const bool alphanumeric = std::all_of(salt.begin(), salt.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  if (salt.size() != 20 || !alphanumeric) {
    throw PackageError("the hash salt must be 20 ASCII letters and digits (the one given has " +
                       std::to_string(salt.size()) + " characters" + (alphanumeric ? "" : ", not all letters and digits") + ")");
  }
}

std::string PackageConfig::HashPath(std::string_view path, bool split) {
  const std::string salt = HashSalt();
  if (salt.empty()) return std::string(path);

  std::string text(path);
  // Separators are unified before the salt is added, so "Lua\a" and "Lua/a" hash alike and the
  // salt itself is left untouched.
  std::replace(text.begin(), text.end(), '\\', '/');
  text += salt;
  const std::string hex = core::ToHex(core::Sha1(core::AsBytes(text)));
  if (!split) return hex;

  // "a3f9..." becomes "a/3f/9...": 1 + 2 + 37 digits and two slashes make 42 characters.
  std::string out;
  out.reserve(hex.size() + 2);
  out += hex[0];
  out += '/';
  out.append(hex, 1, 2);
  out += '/';
  out.append(hex, 3);
  return out;
}

std::string PackageConfig::FileHash(const std::string& fileName) { return Util::FileMD5(fileName); }

std::string PackageConfig::MakeUpdateURL(std::string_view contentBase, std::string_view updateUrlEnd,
                                         std::string_view appVersion) {
  // Without this, an empty base would still yield a folder path that looks like a configured
  // address.
  if (contentBase.empty()) return {};
  std::string folder = "Ravelmoor/Update/";
  folder += updateUrlEnd;
  folder += '/';
  folder += appVersion;
  return core::PathJoin(contentBase, folder);
}

void PackageConfig::ApplySettings(const core::Settings& settings, std::string_view updateUrlEnd) {
  ApiURL = settings.GetOr("api_url", "");
  // AppVersion is read now; changing it later leaves UpdateURL as it was.
  UpdateURL = MakeUpdateURL(settings.GetOr("content_url", ""), updateUrlEnd, AppVersion);
}

}  // namespace Halvern
