// One thing that happened on the game-server connection, as the transport reports it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/bytes.h"

namespace Halvern {

struct Event {
  // Numeric values are part of the script interface.
  enum class Type : std::int32_t {
    kConnected = 0,
    kDisconnected = 1,
    kReuseFailed = 2,
    kReadCompleted = 3,
    kWriteCompleted = 4,
  };

  Type type = Type::kConnected;
  // Received bytes; only kReadCompleted carries any.
  core::Bytes data;
};

using EventList = std::vector<Event>;

}  // namespace Halvern
