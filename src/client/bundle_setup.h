// Points the client at its application bundle once per process: the engine's bundle and
// persistent folders, the bundle's build settings ("settings.json", replacing whatever
// core::Settings::Global() held),
// the package configuration, and the bundle's manifest, against which every package is verified
// when it is first opened.
//
// Package mode is on: each launch extracts the bundle's packages to the persistent folder when
// needed and updates them from the content server (GameLauncher); the manifest in force is set there.
#pragma once

#include <cstddef>
#include <string>

namespace client {

struct BundleSetup {
  std::string bundlePath;
  std::string persistentPath;
  std::string appVersion;      // the application version the content was built for
  std::string contentVersion;  // the manifest's content version
  std::size_t packageCount = 0;  // packages listed in the manifest
};

// The bundle beside the executable's folder ("<bin>/../bundle"), where the build puts it.
std::string DefaultBundlePath();

// An empty persistent path keeps the engine's default. Throws BootError for a missing bundle
// folder, settings file or manifest, a settings file without "hash_salt", or a manifest built for
// another application version; core::IoError and core::FormatError for unreadable or malformed
// files (their messages name the file).
// How the packages are read: extracted to the persistent folder and updated by each launch (the
// client), or in place from the bundle, verified against its manifest (the script runner).
enum class PackageReads { kExtracted, kInPlace };

BundleSetup SetupBundle(const std::string& bundlePath, const std::string& persistentPath,
                        PackageReads reads = PackageReads::kExtracted);

}  // namespace client
