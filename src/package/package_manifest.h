// The manifest record ("Packages.manifest"): the application and content versions, the update
// folder on the content server, and for every package file (40 hex digits) the MD5 of the file as
// stored (32 lower-case hex digits). The file is one JSON object with these field names; it is
// written indented, and read in any formatting. Package entries keep the file's order.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/dictionary.h"

namespace Halvern {

class PackageManifest {
 public:
  std::string AppVersion;
  std::string Version;
  std::string UpdateURL;
  core::Dictionary<std::string, std::string> PackageHash;

  // Throws core::FormatError when the text is not a JSON object with the four fields of the
  // right types; `source` names the text in the message.
  static std::shared_ptr<PackageManifest> Parse(std::string_view json, std::string_view source = "manifest");
  // Throws core::IoError when the file cannot be read, core::FormatError when it is malformed.
  static std::shared_ptr<PackageManifest> Load(const std::filesystem::path& path);

  // 40 lower-case hexadecimal digits: the only names a package file may have (and so safe to
  // join to a folder).
  static bool IsPackageName(std::string_view name);
  // Throws core::FormatError unless both versions parse (Util::VersionCompare), every package
  // name is a package name and every digest is 32 lower-case hexadecimal digits; with
  // requireHttps also unless UpdateURL is an https address.
  void Check(bool requireHttps, std::string_view source = "manifest") const;

  // The JSON text, indented by two spaces, fields and packages in order.
  std::string ToJson() const;
  // Replaces the file atomically; throws core::IoError.
  void Save(const std::filesystem::path& path) const;
};

}  // namespace Halvern
