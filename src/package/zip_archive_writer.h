// Writes a ZIP archive into memory with reproducible bytes: entries in name order, every entry
// dated 1980-01-01 00:00 with the same attributes, deflate at the default level. The same
// entries always give the same archive, whatever the order they were added in.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace Halvern {

class ZipArchiveWriter {
 public:
  // Throws PackageError when the name is already present.
  void Add(std::string_view entryName, core::Bytes data);
  std::size_t Count() const { return entries_.size(); }

  // The archive bytes; throws PackageError when libzip fails.
  core::Bytes Finish() const;

 private:
  std::map<std::string, core::Bytes, std::less<>> entries_;
};

}  // namespace Halvern
