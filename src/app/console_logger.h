// Sink that writes to the engine console: Debug/Info as information, Notice/Warn as
// warnings, Error/Fatal as errors. Levels outside Debug..Fatal are ignored.
#pragma once

#include <string_view>

#include "app/logger.h"

namespace Halvern {

class ConsoleLogger : public Logger {
 public:
  void WriteLog(LogLevel level, const std::string& message) override;

 private:
  static constexpr std::string_view format = "{0}";
};

}  // namespace Halvern
