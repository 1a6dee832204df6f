// A boot step that cannot go on: a missing or unreadable bundle, settings without a hash salt,
// a manifest for another application version, content that is missing or malformed. The message
// says what is wrong and where; it never quotes a setting's value.
#pragma once

#include <stdexcept>

namespace client {

class BootError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace client
