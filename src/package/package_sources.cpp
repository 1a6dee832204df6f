/*
 * Collects the content of a package set under unique logical paths. AddFolder, AddFile and
 * AddBytes all end in Insert, which normalises the path and refuses a duplicate, so the keys of
 * sources_ are in normal form. Files are recorded by location only and are opened when Read is
 * called, so they must stay in place until then; bytes are held in memory.
 */
#include "package/package_sources.h"

#include <algorithm>
#include <system_error>

#include "core/files.h"
#include "package/package_error.h"

namespace Halvern {

std::string PackageSources::NormalizeLogicalPath(std::string_view path) {
  std::string normal(path);
  std::replace(normal.begin(), normal.end(), '\\', '/');
  const auto fail = [&](const char* why) {
    throw PackageError("invalid logical path \"" + std::string(path) + "\": " + why);
  };
  // fail throws, so front() and back() below are not reached with an empty string.
  if (normal.empty()) fail("empty");
  if (normal.front() == '/') fail("starts with a separator");
  if (normal.back() == '/') fail("ends with a separator");
  std::size_t start = 0;
  // The last segment ends at size(), which moves start past it and stops the loop: "a/b" yields
  // "a" and "b". In "a//b" the second segment starts and ends at index 2, so it is empty and
  // refused.
  while (start <= normal.size()) {
    std::size_t end = normal.find('/', start);
    if (end == std::string::npos) end = normal.size();
    const std::string_view segment = std::string_view(normal).substr(start, end - start);
    if (segment.empty()) fail("empty segment");
    if (segment == "." || segment == "..") fail("\".\" or \"..\" segment");
    start = end + 1;
  }
  return normal;
}

void PackageSources::Insert(std::string_view logicalPath, Source source) {
  std::string normal = NormalizeLogicalPath(logicalPath);
  // Looked up before emplace, which would silently keep the first source; the message needs both
  // origins.
  if (const auto found = sources_.find(normal); found != sources_.end()) {
    throw PackageError("duplicate logical path \"" + normal + "\": " + found->second.origin + " and " + source.origin);
  }
  sources_.emplace(std::move(normal), std::move(source));
}

void PackageSources::AddFolder(const std::filesystem::path& folder, std::string_view prefix) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a missing folder also ends in
  // PackageError.
  if (!std::filesystem::is_directory(folder, ec)) {
    throw PackageError("content folder " + folder.string() + " does not exist or is not a folder");
  }
  std::vector<std::filesystem::path> files;
  try {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      // A link to nothing is a file the author meant to ship that is not there.
      if (entry.is_symlink() && !std::filesystem::exists(entry.path(), ec)) {
        throw PackageError("content folder " + folder.string() + ": " + entry.path().string() + " is a link to nothing");
      }
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  } catch (const std::filesystem::filesystem_error& e) {
    throw PackageError("cannot list content folder " + folder.string() + ": " + e.code().message());
  }
  // Trailing separators go because one is added below: "Locales/" and "Locales" both give
  // "Locales/en.json". A prefix of only separators becomes empty and counts as none.
  std::string base(prefix);
  while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  // Sorted so that a duplicate is always reported the same way.
  std::sort(files.begin(), files.end());
  // If Insert throws, the files before that one stay registered.
  for (const auto& file : files) {
    const std::string relative = file.lexically_relative(folder).generic_string();
    const std::string logical = base.empty() ? relative : base + "/" + relative;
    Insert(logical, Source{file.string(), file});
  }
}

void PackageSources::AddFile(std::string_view logicalPath, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw PackageError("content file " + file.string() + " does not exist or is not a regular file");
  }
  Insert(logicalPath, Source{file.string(), file});
}

void PackageSources::AddBytes(std::string_view logicalPath, core::Bytes data) {
  Insert(logicalPath, Source{"bytes for " + std::string(logicalPath), std::move(data)});
}

std::vector<std::string> PackageSources::LogicalPaths() const {
  std::vector<std::string> paths;
  paths.reserve(sources_.size());
  // The map's key order makes the list the same whatever order the sources were added in.
  for (const auto& [path, source] : sources_) paths.push_back(path);
  return paths;
}

core::Bytes PackageSources::Read(const std::string& logicalPath) const {
  // The path must already be normalised, as LogicalPaths returns it; at throws std::out_of_range
  // for an unknown one.
  const Source& source = sources_.at(logicalPath);
  if (const auto* file = std::get_if<std::filesystem::path>(&source.content)) return core::ReadFileBytes(*file);
  // Returns a copy, so the same path can be read again.
  return std::get<core::Bytes>(source.content);
}

}  // namespace Halvern
