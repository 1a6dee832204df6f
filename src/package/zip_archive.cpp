#include "package/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "package/package_error.h"

namespace Halvern {
namespace {

// Entries are read into a buffer of their recorded size, but an implausible size from a damaged
// directory must not become one huge allocation: beyond this the buffer grows as data arrives.
constexpr zip_uint64_t kMaxUpfrontAllocation = 64u << 20;

bool IsDirectoryName(std::string_view name) { return !name.empty() && name.back() == '/'; }

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(core::Bytes data, std::string label) : data_(std::move(data)), label_(std::move(label)) {
  if (data_.empty()) throw PackageError("package " + label_ + " is damaged: empty archive");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data_.data(), data_.size(), 0, &error);
  if (source != nullptr) {
    zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip_ == nullptr) zip_source_free(source);
  }
  if (zip_ == nullptr) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw PackageError("package " + label_ + " is damaged: " + reason);
  }
  zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
  if (zip_ != nullptr) zip_discard(zip_);
}

std::optional<core::Bytes> ZipArchive::Read(std::string_view entryName) {
  if (IsDirectoryName(entryName)) return std::nullopt;
  const std::string name(entryName);
  const zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
  if (index < 0) return std::nullopt;

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw PackageError("package " + label_ + ": cannot read entry " + name + ": " + zip_strerror(zip_));
  }
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0));
  if (!file) throw PackageError("package " + label_ + ": cannot open entry " + name + ": " + zip_strerror(zip_));

  const auto damaged = [&](const std::string& reason) {
    return PackageError("package " + label_ + ": entry " + name + " is damaged: " + reason);
  };
  core::Bytes out(static_cast<std::size_t>(std::min(stat.size, kMaxUpfrontAllocation)));
  zip_uint64_t filled = 0;
  while (true) {
    if (filled == out.size()) {
      if (filled >= stat.size) {
        // Recorded size reached: one more read must find the end of the data (and makes libzip
        // check the CRC).
        std::uint8_t probe;
        const zip_int64_t extra = zip_fread(file.get(), &probe, 1);
        if (extra == 0) break;
        throw damaged(extra < 0 ? zip_file_strerror(file.get()) : "longer than recorded");
      }
      out.resize(static_cast<std::size_t>(std::min(stat.size, filled * 2)));
    }
    const zip_int64_t got = zip_fread(file.get(), out.data() + filled, out.size() - filled);
    if (got <= 0) throw damaged(got < 0 ? zip_file_strerror(file.get()) : "shorter than recorded");
    filled += static_cast<zip_uint64_t>(got);
  }
  return out;
}

std::vector<std::string> ZipArchive::EntryNames() const {
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    if (name != nullptr && !IsDirectoryName(name)) names.emplace_back(name);
  }
  return names;
}

}  // namespace Halvern
