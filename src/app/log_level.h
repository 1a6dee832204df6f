// Severity of a log line; numeric values are part of the script interface.
#pragma once

#include <cstdint>

namespace Halvern {

enum class LogLevel : std::int32_t {
  Debug = 0,
  Info = 1,
  Notice = 2,
  Warn = 3,
  Error = 4,
  Fatal = 5,
};

}  // namespace Halvern
