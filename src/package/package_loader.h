// The content-package store: the only way native code reads content files. A logical path maps
// to one of sixteen package files and an entry inside it, both named by salted hashes of the
// path. Each package is read, checked against the manifest (when one is set), decrypted and
// opened once; it then stays in memory until Reset.
//
// Failures: a missing package file or entry, or a package that fails verification, gives none;
// only the verification failure is logged ("package verify failed: " + package name), on every
// refused attempt. A package that decrypts into a damaged archive throws PackageError naming the
// file; a damaged entry throws PackageError naming the package and entry; a package file that
// exists but cannot be read throws core::IoError.
//
// Main thread only (opening a large package hashes it on a short-lived helper thread).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/bytes.h"
#include "package/package_manifest.h"
#include "package/text_encoding.h"
#include "package/zip_archive.h"

namespace Halvern {

class PackageLoader {
 public:
  PackageLoader() = delete;

  // The manifest archives are verified against; while none is set they open unverified.
  static std::shared_ptr<::Halvern::PackageManifest> PackageManifest;

  // The package file name (40 hex digits) that holds the logical path.
  static std::string ResolvePackage(std::string_view path);

  static std::optional<core::Bytes> ReadAllBytes(std::string_view path);
  // The file decoded as UTF-8 (or the given encoding); ill-formed sequences become U+FFFD.
  static std::optional<std::string> ReadAllText(std::string_view path);
  static std::optional<std::string> ReadAllText(std::string_view path, TextEncoding encoding);
  // The UTF-8 text split into lines; a leading UTF-8 byte-order mark is dropped.
  static std::optional<std::vector<std::string>> ReadAllLines(std::string_view path);

  // Closes and forgets every open archive; PackageManifest stays set.
  static void Reset();

  // The folder the package files are read from. Unless set beforehand it is fixed at first use:
  // the persistent data folder + "Packages" in package mode, else the bundle's + "Packages".
  static const std::string& PackageRoot();
  // Points the store at another folder (tools, tests) and forgets every open archive; an empty
  // root goes back to the default, fixed again at the next use.
  static void SetPackageRoot(std::string root);

 private:
  static ZipArchive* FindArchive(char digit);
  static std::string DefaultPackageRoot();
  static std::optional<core::Bytes> VerifyAndDecrypt(const std::string& name, const core::Bytes& stored,
                                                     const std::string& expected);

  static std::optional<std::string> packageRoot_;
  static std::unordered_map<std::string, std::unique_ptr<ZipArchive>> zipFileDict_;
};

}  // namespace Halvern
