// A log sink. It receives finished lines (time stamp included) at or above its own Level.
// WriteLog may be called from worker threads as well as the main thread, so a sink must be
// safe to call concurrently.
#pragma once

#include <string>

#include "app/log_level.h"

namespace Halvern {

class Logger {
 public:
  virtual ~Logger() = default;

  virtual void WriteLog(LogLevel level, const std::string& message) = 0;

  // The lowest level this sink accepts. Set it before registering the sink.
  LogLevel Level = LogLevel::Debug;
};

}  // namespace Halvern
