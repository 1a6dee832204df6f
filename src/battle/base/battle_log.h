// The battle core's log: lines go to the engine console, not to the application logger.
// Log/LogError append each value's text followed by one blank; the Format variants take a
// composite format ("{0} of {1}") and throw core::FormatError for a malformed one.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/format.h"
#include "core/text.h"
#include "platform/engine/console.h"

class BattleLog {
 public:
  template <typename... Values>
  static void Log(const Values&... values) {
    const std::array<std::string, sizeof...(Values)> texts{core::ToText(values)...};
    Write(engine::ConsoleType::Info, texts);
  }
  template <typename... Values>
  static void LogError(const Values&... values) {
    const std::array<std::string, sizeof...(Values)> texts{core::ToText(values)...};
    Write(engine::ConsoleType::Error, texts);
  }
  template <typename... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    engine::ConsoleWrite(engine::ConsoleType::Info, core::FormatArgs(format, args...));
  }
  template <typename... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    engine::ConsoleWrite(engine::ConsoleType::Error, core::FormatArgs(format, args...));
  }

  // The same for values already turned into text (calls whose argument count is known only at
  // run time, such as script calls).
  static void Write(engine::ConsoleType type, std::span<const std::string> texts);
  static void WriteFormat(engine::ConsoleType type, std::string_view format,
                          std::span<const std::string> args);
};
