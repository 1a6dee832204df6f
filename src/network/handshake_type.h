// Which handshake the stream protocol makes when the next connection comes up.
#pragma once

#include <cstdint>

namespace Halvern {

// Numeric values are part of the script interface.
enum class HandshakeType : std::int32_t {
  kNew = 0,    // agree a new session
  kReuse = 1,  // resume the current session
};

}  // namespace Halvern
