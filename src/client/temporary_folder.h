// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes: the data folder of headless commands that keep nothing.
#pragma once

#include <string>

namespace client {

class TemporaryFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace client
