#include "package/package_config.h"

#include <algorithm>

#include "app/util.h"
#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"

namespace Halvern {

std::string PackageConfig::HashSalt() { return core::Settings::Global().GetOr("hash_salt", ""); }

std::string PackageConfig::HashPath(std::string_view path, bool split) {
  const std::string salt = HashSalt();
  if (salt.empty()) return std::string(path);

  std::string text(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  text += salt;
  const std::string hex = core::ToHex(core::Sha1(core::AsBytes(text)));
  if (!split) return hex;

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
  if (contentBase.empty()) return {};
  std::string folder = "Ravelmoor/Update/";
  folder += updateUrlEnd;
  folder += '/';
  folder += appVersion;
  return core::PathJoin(contentBase, folder);
}

void PackageConfig::ApplySettings(const core::Settings& settings, std::string_view updateUrlEnd) {
  ApiURL = settings.GetOr("api_url", "");
  UpdateURL = MakeUpdateURL(settings.GetOr("content_url", ""), updateUrlEnd, AppVersion);
}

}  // namespace Halvern
