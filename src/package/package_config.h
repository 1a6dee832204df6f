// Static configuration of the content packages: versions, file names, addresses, retries,
// script search paths, and the salted path hashing that names packages and their entries.
//
// The hash salt, the service address and the content-server base are build settings
// ("hash_salt", "api_url", "content_url" in core::Settings). The salt is read from the settings
// on every use and is never logged or shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/list.h"
#include "core/settings.h"

namespace Halvern {

class PackageConfig {
 public:
  PackageConfig() = delete;

  // Version of the application build; a manifest is only used when its AppVersion is equal.
  static inline std::string AppVersion = "0.24.7";
  // Content version; replaced by the manifest's Version after an update check.
  static inline std::string Version = "0.24.7";
  static inline const std::string PackagePath = "Packages";
  static inline const std::string PackageLock = "Packages.lock";
  static inline const std::string PackageManifest = "Packages.manifest";
  // Read packages from persistent storage (extracted and updated there); when false they are
  // read in place from the application bundle.
  static inline bool EnablePackageMode = true;
  // Base address of the version-check web service.
  static inline std::string ApiURL;
  // This build's folder on the content server (see MakeUpdateURL).
  static inline std::string UpdateURL;
  static inline std::int32_t DownloadRetriesMax = 5;
  // Script search paths, in lookup order.
  static inline core::List<std::string> SearchPathList{"Lua", "Lua/Shared"};

  // SHA-1 of the path ("\" read as "/") followed by the salt, as 40 lower-case hex digits; with
  // split set, written as digit "/" digit digit "/" and the other 37 digits (42 characters).
  // With an empty salt the path is returned unchanged.
  static std::string HashPath(std::string_view path, bool split);

  // MD5 of the file as 32 lower-case hex digits; throws core::IoError when it cannot be read.
  static std::string FileHash(const std::string& fileName);

  // content base + "/Ravelmoor/Update/" + channel folder + "/" + application version; empty
  // when no content base is configured.
  static std::string MakeUpdateURL(std::string_view contentBase, std::string_view updateUrlEnd,
                                   std::string_view appVersion);

  // Sets ApiURL from the "api_url" setting and UpdateURL from "content_url", the channel's
  // folder name and AppVersion. Called once the bundle's settings are loaded.
  static void ApplySettings(const core::Settings& settings, std::string_view updateUrlEnd);

  // Throws PackageError unless a salt of the documented form (20 ASCII letters and digits) is
  // given; the message says where it was looked for, never the salt itself.
  static void CheckHashSalt();
 private:
  static std::string HashSalt();
};

}  // namespace Halvern
