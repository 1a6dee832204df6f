// Error types shared by the whole client. All derive from std::runtime_error so callers that
// only care about "something failed" can catch that.
#pragma once

#include <stdexcept>

namespace core {

// A file or folder could not be read, written or created; the message names the path.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that does not have the expected shape (numbers, format strings, encodings, JSON).
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Integer division or remainder by zero.
class DivideByZeroError : public std::runtime_error {
 public:
  DivideByZeroError() : std::runtime_error("division by zero") {}
};

}  // namespace core
