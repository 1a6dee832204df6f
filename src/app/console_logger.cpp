/*
 * Maps log levels onto the console's three types and writes the message there; an unknown level
 * returns before the type is used.
 */
#include "app/console_logger.h"

#include <array>
#include <string>

#include "core/format.h"
#include "platform/engine/console.h"

namespace Halvern {

void ConsoleLogger::WriteLog(LogLevel level, const std::string& message) {
  engine::ConsoleType type;
  switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info: type = engine::ConsoleType::Info; break;
    case LogLevel::Notice:
    case LogLevel::Warn: type = engine::ConsoleType::Warning; break;
    case LogLevel::Error:
    case LogLevel::Fatal: type = engine::ConsoleType::Error; break;
    default: return;
  }
  // Passed as an argument, so braces inside the message are not read as placeholders.
  const std::array<std::string, 1> args{message};
  engine::ConsoleWrite(type, core::Format(format, args));
}

}  // namespace Halvern
