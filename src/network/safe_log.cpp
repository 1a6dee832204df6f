#include "network/safe_log.h"

#include <string>

#include "app/log.h"

namespace Halvern {

void SafeLog(LogLevel level, std::string_view where, std::string_view message) noexcept {
  try {
    std::string text(where);
    text += ' ';
    text += message;
    Log::Write(level, text);
  } catch (...) {
    // Nothing sensible is left to do with a line that cannot be written.
  }
}

}  // namespace Halvern
