/*
 * Collects entries in a name-sorted map and turns them into one archive in memory through libzip.
 * Add only stores; Finish builds the archive in a buffer source, closes it and copies the result
 * out. Finish leaves the entries in place, so it can be called again, also after further Add
 * calls.
 */
#include "package/zip_archive_writer.h"

#include <zip.h>

#include "package/package_error.h"

namespace Halvern {
namespace {

// MS-DOS date of 1980-01-01 (day 1, month 1, year 0 from 1980) at 00:00:00, the earliest a ZIP
// entry can carry; written directly so the local time zone never enters the archive.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// Regular file, rw-r--r--, in the Unix attribute field.
constexpr zip_uint32_t kFileAttributes = 0100644u << 16;

// The text is copied first because it belongs to the error that zip_error_fini releases.
[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
  const std::string reason = zip_error_strerror(error);
  zip_error_fini(error);
  throw PackageError("cannot write archive: " + what + ": " + reason);
}

}  // namespace

void ZipArchiveWriter::Add(std::string_view entryName, core::Bytes data) {
  if (!entries_.emplace(std::string(entryName), std::move(data)).second) {
    throw PackageError("duplicate archive entry " + std::string(entryName));
  }
}

core::Bytes ZipArchiveWriter::Finish() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (target == nullptr) Fail("buffer", &error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    // A failed open leaves the source with the caller; a successful one hands it to the archive.
    zip_source_free(target);
    Fail("open", &error);
  }
  // The buffer has to outlive zip_close so the finished archive can be read back from it.
  zip_source_keep(target);

  // The error is copied out before zip_discard destroys the archive holding it. The discard drops
  // the archive's hold on the target, and zip_source_free drops the one kept above.
  const auto abandon = [&](const std::string& what) {
    zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)), zip_error_code_system(zip_get_error(archive)));
    zip_discard(archive);
    zip_source_free(target);
    Fail(what, &error);
  };

  for (const auto& [name, data] : entries_) {
    // The final 0 tells libzip not to free the data. It is not copied either, so entries_ must
    // stay unchanged until zip_close has compressed it.
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (source == nullptr) abandon(name);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when the add succeeds.
      zip_source_free(source);
      abandon(name);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kFileAttributes) != 0) {
      abandon(name);
    }
  }
  if (zip_close(archive) != 0) abandon("close");

  core::Bytes out;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(target, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(target) != 0) {
    zip_error_set(&error, zip_error_code_zip(zip_source_error(target)), 0);
    zip_source_free(target);
    Fail("read back", &error);
  }
  out.resize(static_cast<std::size_t>(stat.size));
  const zip_int64_t got = zip_source_read(target, out.data(), out.size());
  zip_source_close(target);
  // The buffer goes with this last reference, so out has to be filled before it.
  zip_source_free(target);
  if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
    throw PackageError("cannot write archive: read back came up short");
  }
  zip_error_fini(&error);
  return out;
}

}  // namespace Halvern
