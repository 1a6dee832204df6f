// A content package or archive that cannot be read: damaged data, a failed decompression, or a
// package set that cannot be built. The message names the package file or logical path.
#pragma once

#include <stdexcept>

namespace Halvern {

class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Halvern
