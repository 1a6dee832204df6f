/*
 * Reads files in bounded pieces and replaces them so that the target path holds either the old
 * content or the new. Reads share ReadChunks, which feeds a growing container or a caller's
 * callback. A write goes to a uniquely named sibling that is written, flushed, closed and renamed,
 * in that order, before the folder is flushed.
 */
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/errors.h"

namespace core {
namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw IoError(what + " " + path.string() + ": " + ErrnoText(error));
}

// Closes the descriptor on scope exit unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now so that a failing close can be reported.
  int Close() {
    const int rc = ::close(fd_);
    // Cleared even when close fails, so the destructor cannot close the same number again after it
    // has been reused for another file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

using ChunkFn = std::function<void(std::span<const std::uint8_t>)>;

// Streams the file to chunk(); sized() learns the file size first (to reserve). Folders, which
// open() accepts, are rejected.
void ReadChunks(const std::filesystem::path& path, const ChunkFn& chunk,
                const std::function<void(std::size_t)>& sized) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot open file", path, errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail("cannot read file", path, errno);
  if (S_ISDIR(info.st_mode)) Fail("cannot read file", path, EISDIR);
  // The size is only a hint for reserving: it can be 0 for special files and the file can grow
  // meanwhile, so the loop reads until read returns 0.
  if (sized && info.st_size > 0) sized(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read file", path, errno);
    }
    if (got == 0) break;
    // The span points into buffer, which the next read overwrites, so the callback must use or
    // copy the bytes before it returns.
    chunk(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)));
  }
}

template <typename Container>
Container ReadWhole(const std::filesystem::path& path) {
  Container out;
  ReadChunks(
      path, [&](std::span<const std::uint8_t> data) { out.insert(out.end(), data.begin(), data.end()); },
      [&](std::size_t size) { out.reserve(size); });
  return out;
}

// The process id keeps processes apart and the atomic counter keeps calls and threads apart. In
// process 42 the first name for a/b.txt is a/.b.txt.tmp.42.1. It must stay in the target's folder
// because rename cannot cross file systems.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  return path.parent_path() / ("." + path.filename().string() + ".tmp." +
                               std::to_string(::getpid()) + "." + std::to_string(++counter));
}

// write may accept fewer bytes than asked: if it takes 4 of 10, the next turn offers the other 6.
// On false, errno still tells the caller why.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) Fail("cannot open folder", folder, errno);
  // EINVAL means the file system cannot sync a folder, and is accepted.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) Fail("cannot flush folder", folder, errno);
}

}  // namespace

Bytes ReadFileBytes(const std::filesystem::path& path) { return ReadWhole<Bytes>(path); }

std::string ReadFileText(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

void ReadFileChunks(const std::filesystem::path& path, const ChunkFn& chunk) {
  ReadChunks(path, chunk, nullptr);
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  // A path such as "dir/" has an empty file name.
  if (path.filename().empty()) throw IoError("cannot write file without a name: " + path.string());
  const auto folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw IoError("cannot create folder " + folder.string() + ": " + ec.message());
  }

  std::filesystem::path temp;
  int raw = -1;
  // O_EXCL refuses a name that already exists, and the next counter value is then tried; a
  // different error ends the loop at once.
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = TempPathFor(path);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) Fail("cannot create temporary file for", path, errno);

  Fd fd(raw);
  int error = 0;
  const char* step = nullptr;
  // The chain stops at the first failing step and saves errno before unlink can change it. The
  // flush comes before the rename, or a crash could leave the target name on incomplete data.
  if (!WriteAll(fd.get(), data.data(), data.size())) {
    error = errno;
    step = "cannot write";
  } else if (::fsync(fd.get()) != 0) {
    error = errno;
    step = "cannot flush";
  } else if (fd.Close() != 0) {
    error = errno;
    step = "cannot close";
  } else if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    step = "cannot replace";
  }
  if (step != nullptr) {
    ::unlink(temp.c_str());
    Fail(step, path, error);
  }
  // The rename is a change to the folder, so the folder must reach the disk too for it to survive
  // a power loss.
  SyncFolder(folder);
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
  WriteFileAtomic(path, AsBytes(data));
}

std::string PathJoin(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  const bool aSlash = a.back() == '/';
  const bool bSlash = b.front() == '/';
  std::string out(a);
  // "a/" with "/b" loses one slash, "a" with "b" gains one, and "a/" with "b" is joined as it
  // stands; the result is "a/b" each time.
  if (aSlash && bSlash) {
    out.append(b.substr(1));
  } else {
    if (!aSlash && !bSlash) out.push_back('/');
    out.append(b);
  }
  return out;
}

}  // namespace core
