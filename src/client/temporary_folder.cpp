/*
 * Ties a uniquely named folder's lifetime to an object.
 */
#include "client/temporary_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace client {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
  // mkdtemp overwrites the X's in this buffer with the chosen name.
  std::string pattern = (fs::temp_directory_path() / "ravelmoor-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary data folder in " + fs::temp_directory_path().string());
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // Failed removal must not throw from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace client
