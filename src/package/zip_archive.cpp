#include "package/zip_archive.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "package/package_error.h"

namespace Halvern {
namespace {

// Entries are read into a buffer of their recorded size, but an implausible size from a damaged
// directory must not become one huge allocation: beyond this the buffer grows as data arrives.
constexpr zip_uint64_t kMaxUpfrontAllocation = 64u << 20;

// No content file comes near this; a package whose entry records or inflates to more is refused
// before anything is read (inflating stops at the recorded size).
constexpr zip_uint64_t kMaxEntrySize = 64u << 20;

bool IsDirectoryName(std::string_view name) { return !name.empty() && name.back() == '/'; }

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct InflateEnder {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

zip_uint32_t CrcOf(const core::Bytes& data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < data.size()) {
    const uInt chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - done, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, data.data() + done, chunk);
    done += chunk;
  }
  return static_cast<zip_uint32_t>(crc);
}

// Where an entry is read from, for reading and for error messages.
struct EntryRef {
  zip_t* archive;
  zip_uint64_t index;
  const std::string& label;
  const std::string& name;

  PackageError Damaged(const std::string& reason) const {
    return PackageError("package " + label + ": entry " + name + " is damaged: " + reason);
  }
};

// The entry's data as libzip delivers it: decoded (CRC checked by libzip) or, with
// ZIP_FL_COMPRESSED, as stored.
core::Bytes ReadAll(const EntryRef& entry, zip_flags_t flags, zip_uint64_t size) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(entry.archive, entry.index, flags));
  if (!file) {
    throw PackageError("package " + entry.label + ": cannot open entry " + entry.name + ": " + zip_strerror(entry.archive));
  }

  core::Bytes out(static_cast<std::size_t>(std::min(size, kMaxUpfrontAllocation)));
  zip_uint64_t filled = 0;
  while (true) {
    if (filled == out.size()) {
      if (filled >= size) {
        // Recorded size reached: one more read must find the end of the data (and makes libzip
        // check the CRC of decoded data).
        std::uint8_t probe;
        const zip_int64_t extra = zip_fread(file.get(), &probe, 1);
        if (extra == 0) break;
        throw entry.Damaged(extra < 0 ? zip_file_strerror(file.get()) : "longer than recorded");
      }
      out.resize(static_cast<std::size_t>(std::min(size, filled * 2)));
    }
    const zip_int64_t got = zip_fread(file.get(), out.data() + filled, out.size() - filled);
    if (got <= 0) throw entry.Damaged(got < 0 ? zip_file_strerror(file.get()) : "shorter than recorded");
    filled += static_cast<zip_uint64_t>(got);
  }
  return out;
}

// The raw deflate data is taken from libzip and inflated here in as few calls as the output
// allows: reading through libzip's own decompression costs about a tenth more for the same work.
core::Bytes Inflate(const EntryRef& entry, const zip_stat_t& stat) {
  core::Bytes compressed = ReadAll(entry, ZIP_FL_COMPRESSED, stat.comp_size);

  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw entry.Damaged("cannot start inflating");
  std::unique_ptr<z_stream, InflateEnder> cleanup(&stream);
  core::Bytes out(static_cast<std::size_t>(std::min(stat.size, kMaxUpfrontAllocation)));
  std::uint8_t spare;  // zlib wants a valid output pointer even when there is no room
  stream.next_in = compressed.data();
  std::size_t inLeft = compressed.size();
  std::size_t filled = 0;
  while (true) {
    if (filled == out.size() && filled < stat.size) {
      out.resize(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, filled * 2)));
    }
    // zlib counts in 32 bits; huge buffers are fed in pieces.
    const uInt inChunk = static_cast<uInt>(std::min<std::size_t>(inLeft, std::numeric_limits<uInt>::max()));
    const uInt outChunk = static_cast<uInt>(std::min<std::size_t>(out.size() - filled, std::numeric_limits<uInt>::max()));
    stream.avail_in = inChunk;
    stream.next_out = outChunk != 0 ? out.data() + filled : &spare;
    stream.avail_out = outChunk;
    const int result = inflate(&stream, Z_NO_FLUSH);
    inLeft -= inChunk - stream.avail_in;
    filled += outChunk - stream.avail_out;
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) throw entry.Damaged(stream.msg ? stream.msg : "bad compressed data");
    if (stream.avail_out == 0 && filled >= stat.size && result == Z_BUF_ERROR) throw entry.Damaged("longer than recorded");
    if (stream.avail_out != 0 && (inLeft == 0 || result == Z_BUF_ERROR)) throw entry.Damaged("compressed data ends early");
  }
  if (filled != stat.size) throw entry.Damaged("shorter than recorded");
  if (CrcOf(out) != stat.crc) throw entry.Damaged("CRC mismatch");
  return out;
}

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
  const auto at = static_cast<zip_uint64_t>(index);
  const EntryRef entry{zip_, at, label_, name};
  if (zip_stat_index(zip_, at, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw PackageError("package " + label_ + ": cannot read entry " + name + ": " + zip_strerror(zip_));
  }
  if (stat.size > kMaxEntrySize || ((stat.valid & ZIP_STAT_COMP_SIZE) && stat.comp_size > kMaxEntrySize)) {
    throw PackageError("package " + label_ + ": entry " + name + " is larger than the " +
                       std::to_string(kMaxEntrySize >> 20) + " MiB an entry may hold");
  }
  constexpr zip_uint64_t kDeflateFields = ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
  if ((stat.valid & kDeflateFields) == kDeflateFields && stat.comp_method == ZIP_CM_DEFLATE &&
      stat.encryption_method == ZIP_EM_NONE) {
    return Inflate(entry, stat);
  }
  // Entries in any other form (stored, other methods) go through libzip's decoding.
  return ReadAll(entry, 0, stat.size);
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
