// Small application bundles for the client tests, built by the real package builder: settings.json
// with a salt, Packages.manifest and the packages.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/files.h"
#include "core/settings.h"
#include "package/package_builder.h"
#include "package/package_config.h"
#include "package_fixtures.h"

namespace clienttest {

using testsupport::TempDir;

inline constexpr const char* kSalt = "Zp4Lq9Wv2Xc7Rt1Bn6Mk";

// The demo tables the build wrote, as bytes in a string.
inline std::string DemoConfigBin() { return core::ReadFileText(std::string(RM_BINARY_DIR) + "/content/Config.bin"); }

// Builds a bundle of the given logical files (content version 1.2.3 unless given) into dir,
// created, with the demo's launch and main scenes.
inline void BuildBundle(const std::filesystem::path& dir, const std::map<std::string, std::string>& files,
                        const std::string& contentVersion = "1.2.3") {
  ::unsetenv("RAVELMOOR_HASH_SALT");
  core::Settings::Global().Set("hash_salt", kSalt);
  Halvern::PackageSources sources;
  for (const auto& [path, text] : files) sources.AddBytes(path, core::ToBytes(text));
  Halvern::PackageBuilder::Build(sources, dir, {Halvern::PackageConfig::AppVersion, contentVersion, ""});
  core::WriteFileAtomic(dir / "settings.json",
                        std::string(R"({"hash_salt": ")") + kSalt + R"(", "api_url": "https://127.0.0.1:1"})");
  std::filesystem::copy(std::string(RM_SOURCE_DIR) + "/content/Scenes", dir / "Scenes",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace clienttest
