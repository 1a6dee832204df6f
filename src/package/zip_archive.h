// A ZIP archive read from memory (libzip over a buffer the archive owns). Used for decrypted
// content packages. Not thread-safe: one reader at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

struct zip;

namespace Halvern {

class ZipArchive {
 public:
  // Opens the archive in data, checking its directory for consistency. Throws PackageError,
  // with `label` (the package file) in the message, when the bytes are not a readable archive.
  ZipArchive(core::Bytes data, std::string label);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The whole entry, or none when there is no such entry or it is a directory. Throws
  // PackageError when the entry's data is damaged (bad compressed data, CRC or size mismatch)
  // or its recorded size passes the entry budget (64 MiB).
  std::optional<core::Bytes> Read(std::string_view entryName);

  // Names of the file entries (directories left out), in archive order.
  std::vector<std::string> EntryNames() const;

  const std::string& Label() const { return label_; }

 private:

  core::Bytes data_;
  std::string label_;
  struct zip* zip_ = nullptr;
};

}  // namespace Halvern
