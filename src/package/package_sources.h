// The logical files that go into a package set: each logical path ("Locales/en.json") with the
// file or bytes that supply it. Paths are normalised ("\" becomes "/") and checked, and two
// sources for the same normalised path are refused.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/bytes.h"

namespace Halvern {

class PackageSources {
 public:
  // Every regular file below folder, under prefix "/" its relative path (or just the relative
  // path for an empty prefix). Throws PackageError if the folder is missing or a path repeats.
  void AddFolder(const std::filesystem::path& folder, std::string_view prefix = "");
  // One file under a chosen logical path; throws PackageError if it is not a regular file.
  void AddFile(std::string_view logicalPath, const std::filesystem::path& file);
  void AddBytes(std::string_view logicalPath, core::Bytes data);

  std::size_t Count() const { return sources_.size(); }
  // Normalised logical paths in sorted order.
  std::vector<std::string> LogicalPaths() const;
  // The content of one logical path; throws core::IoError for an unreadable file.
  core::Bytes Read(const std::string& logicalPath) const;

  // "\" becomes "/"; throws PackageError for an empty path, a leading or trailing "/", an empty
  // segment, or a "." or ".." segment, since the client could never ask for such a path.
  static std::string NormalizeLogicalPath(std::string_view path);

 private:
  struct Source {
    std::string origin;  // where it came from, for error messages
    std::variant<std::filesystem::path, core::Bytes> content;
  };
  void Insert(std::string_view logicalPath, Source source);

  std::map<std::string, Source> sources_;
};

}  // namespace Halvern
