// The levelled logger. A line reads "yyyy-MM-dd HH:mm:ss.fff" (UTC), a space, then the text,
// and goes to every registered sink whose Level is at or below the line's level.
//
// Safe to call from any thread: the threshold is atomic and checked before any argument is
// turned into text, so a call below it costs one relaxed load and allocates nothing. Sinks are
// kept in a copy-on-write list, so AddLogger never races with a line being written.
//
// Debug(a, b, ...) joins the arguments' texts (core::ToText; a null argument gives "") with
// single spaces; Debugf(format, a, b, ...) fills composite "{0}" placeholders (core::FormatArgs,
// a bad format throws core::FormatError).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/console_logger.h"
#include "app/log_level.h"
#include "app/logger.h"
#include "core/format.h"
#include "core/text.h"

namespace Halvern {

class Log {
 public:
  Log() = delete;

  // Lines below this level are dropped before any sink sees them. Starts at Info.
  static std::atomic<LogLevel> Threhold;

  // Appends a sink (no duplicate check). The list starts with a console sink at level Debug.
  static void AddLogger(std::shared_ptr<Logger> logger);
  // Removes every registration of this sink (used when its owner goes away).
  static void RemoveLogger(const std::shared_ptr<Logger>& logger);

  static bool Enabled(LogLevel level) {
    return static_cast<std::int32_t>(level) >=
           static_cast<std::int32_t>(Threhold.load(std::memory_order_relaxed));
  }

  // Writes already finished text at a level (the threshold still applies).
  static void Write(LogLevel level, std::string_view text);

  // The line as sinks receive it: time stamp, a space, the text.
  static std::string FormatLine(std::chrono::system_clock::time_point when, std::string_view text);

  template <typename... Args>
  static void Debug(const Args&... args) {
    if (Enabled(LogLevel::Debug)) Joined(LogLevel::Debug, args...);
  }
  template <typename... Args>
  static void Info(const Args&... args) {
    if (Enabled(LogLevel::Info)) Joined(LogLevel::Info, args...);
  }
  template <typename... Args>
  static void Notice(const Args&... args) {
    if (Enabled(LogLevel::Notice)) Joined(LogLevel::Notice, args...);
  }
  template <typename... Args>
  static void Warn(const Args&... args) {
    if (Enabled(LogLevel::Warn)) Joined(LogLevel::Warn, args...);
  }
  template <typename... Args>
  static void Error(const Args&... args) {
    if (Enabled(LogLevel::Error)) Joined(LogLevel::Error, args...);
  }
  template <typename... Args>
  static void Fatal(const Args&... args) {
    if (Enabled(LogLevel::Fatal)) Joined(LogLevel::Fatal, args...);
  }

  template <typename... Args>
  static void Debugf(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Debug)) Formatted(LogLevel::Debug, format, args...);
  }
  template <typename... Args>
  static void Infof(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Info)) Formatted(LogLevel::Info, format, args...);
  }
  template <typename... Args>
  static void Noticef(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Notice)) Formatted(LogLevel::Notice, format, args...);
  }
  template <typename... Args>
  static void Warnf(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Warn)) Formatted(LogLevel::Warn, format, args...);
  }
  template <typename... Args>
  static void Errorf(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Error)) Formatted(LogLevel::Error, format, args...);
  }
  template <typename... Args>
  static void Fatalf(std::string_view format, const Args&... args) {
    if (Enabled(LogLevel::Fatal)) Formatted(LogLevel::Fatal, format, args...);
  }

 private:
  // Kept out of line so that a call site holds only the threshold check.
  template <typename... Args>
  [[gnu::noinline]] static void Joined(LogLevel level, const Args&... args) {
    std::string text;
    bool first = true;
    ((text += first ? "" : " ", text += core::ToText(args), first = false), ...);
    Dispatch(level, text);
  }

  template <typename... Args>
  [[gnu::noinline]] static void Formatted(LogLevel level, std::string_view format, const Args&... args) {
    Dispatch(level, core::FormatArgs(format, args...));
  }

  static void Dispatch(LogLevel level, std::string_view text);
};

}  // namespace Halvern
