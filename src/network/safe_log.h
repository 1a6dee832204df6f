// Logging for worker and completion threads: a failure while logging is swallowed, because an
// exception escaping those threads would end the process.
#pragma once

#include <string_view>

#include "app/log_level.h"

namespace Halvern {

// Writes "<where> <message>" at the level.
void SafeLog(LogLevel level, std::string_view where, std::string_view message) noexcept;

}  // namespace Halvern
