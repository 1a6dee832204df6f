// Static helpers for paths, file digests and version strings.
#pragma once

#include <string>
#include <string_view>

namespace Halvern {

class Util {
 public:
  Util() = delete;

  // filePath relative to the directory startPath, both made absolute first ("\" counts as "/").
  // "/a/b/c/d.txt" against "/a/b" is "c/d.txt"; against "/a/x" it is "../b/c/d.txt"; a prefix
  // only counts at a directory boundary; equal paths give "".
  static std::string MakeRelativePath(std::string_view filePath, std::string_view startPath);

  // MD5 of the whole file as 32 lower-case hex digits; throws core::IoError if unreadable.
  static std::string FileMD5(const std::string& fileName);

  // Negative, zero or positive as v1 is older than, equal to or newer than v2. Versions are
  // two to four dot-separated non-negative integers; an absent component sorts before any
  // present one (1.2 < 1.2.0). Text that does not parse throws core::FormatError.
  static int VersionCompare(std::string_view v1, std::string_view v2);
};

}  // namespace Halvern
