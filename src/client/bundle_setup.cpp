/*
 * Ties the process to one bundle folder. SetupBundle checks the folder, its settings and its
 * manifest in that order and throws BootError at the first that is missing or does not fit. What
 * it finds goes into process-wide state (engine paths, global settings, package configuration and
 * loader), and the returned BundleSetup carries the same facts for reporting.
 */
#include "client/bundle_setup.h"

#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "client/boot_error.h"
#include "core/files.h"
#include "core/settings.h"
#include "package/package_config.h"
#include "package/package_loader.h"
#include "package/package_manifest.h"
#include "platform/engine/paths.h"
#include "services/setting.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using Halvern::PackageConfig;
using Halvern::PackageLoader;

// The error_code overload turns a failed lookup into false instead of an exception, so callers can
// report the path in their own words.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

// /opt/game/bin/ravelmoor gives /opt/game/bundle: one parent_path drops the file name, the next
// the bin folder. If the link cannot be read, the relative path "bundle" is used, which depends on
// the working directory.
std::string DefaultBundlePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "bundle";
  return (exe.parent_path().parent_path() / "bundle").string();
}

BundleSetup SetupBundle(const std::string& bundlePath, const std::string& persistentPath, PackageReads reads) {
  std::error_code ec;
  if (!fs::is_directory(bundlePath, ec)) {
    throw BootError("bundle folder \"" + bundlePath + "\" not found (build it with ./dev build, or pass --bundle DIR)");
  }
  // Set before any file is looked up, because the paths below are built from BuiltInFolder().
  engine::Paths::SetBuiltInFolder(bundlePath);
  engine::Paths::SetPersistentFolder(persistentPath);

  const std::string settingsFile = core::PathJoin(engine::Paths::BuiltInFolder(), "settings.json");
  if (!IsFile(settingsFile)) throw BootError("bundle \"" + bundlePath + "\" has no settings.json");
  core::Settings& settings = core::Settings::Global();
  settings.Clear();  // the bundle's settings are the only ones
  settings.Load(settingsFile);
  if (settings.GetOr("hash_salt", "").empty()) {
    throw BootError(settingsFile + " sets no hash_salt: the bundle's packages cannot be found without it");
  }
  Halvern::Setting::ApplySettings(settings);
  PackageConfig::ApplySettings(settings, Halvern::Setting::UpdateUrlEnd);

  const std::string manifestFile = core::PathJoin(engine::Paths::BuiltInFolder(), PackageConfig::PackageManifest);
  if (!IsFile(manifestFile)) throw BootError("bundle \"" + bundlePath + "\" has no " + PackageConfig::PackageManifest);
  const auto manifest = Halvern::PackageManifest::Load(manifestFile);
  if (manifest->AppVersion != PackageConfig::AppVersion) {
    throw BootError(manifestFile + " was built for application version " + manifest->AppVersion +
                    ", this client is " + PackageConfig::AppVersion);
  }

  // The packages are extracted to the persistent folder and updated there by each launch, which
  // also sets the manifest they are verified against.
  const bool inPlace = reads == PackageReads::kInPlace;
  PackageConfig::EnablePackageMode = !inPlace;
  PackageConfig::Version = manifest->Version;
  PackageLoader::SetPackageRoot({});  // fixed again, below the persistent folder or the bundle, at the next read
  // In place, the manifest just loaded is in force at once; otherwise one left from an earlier
  // setup is dropped here.
  PackageLoader::PackageManifest = inPlace ? manifest : nullptr;
  Halvern::Log::Info("Bundle", engine::Paths::BuiltInFolder(), "content", manifest->Version, "with",
                     manifest->PackageHash.Count(), "packages; persistent data in", engine::Paths::PersistentFolder());

  BundleSetup setup;
  // Read back from the engine, because an empty persistentPath argument leaves the engine's
  // default in force.
  setup.bundlePath = engine::Paths::BuiltInFolder();
  setup.persistentPath = engine::Paths::PersistentFolder();
  setup.appVersion = manifest->AppVersion;
  setup.contentVersion = manifest->Version;
  setup.packageCount = manifest->PackageHash.Count();
  return setup;
}

}  // namespace client
