// Whole-file reads and atomic whole-file writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace core {

// Both throw IoError naming the path when the file cannot be opened or read.
Bytes ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);

// Reads a file in chunks of up to 64 KiB, handing each to the callback (for digests of large
// files); throws IoError naming the path.
void ReadFileChunks(const std::filesystem::path& path,
                    const std::function<void(std::span<const std::uint8_t>)>& chunk);

// Replaces the file as a whole: the data goes to a temporary file in the same folder, which is
// flushed to disk and renamed over the target, then the folder itself is flushed. Missing parent
// folders are created. On any failure the old file is left as it was, the temporary file is
// removed and IoError is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Joins two path or address pieces with exactly one "/" between them; an empty side yields the
// other side unchanged.
std::string PathJoin(std::string_view a, std::string_view b);

}  // namespace core
