#include "app/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace Halvern {
namespace {

using LoggerList = std::vector<std::shared_ptr<Logger>>;

// The sink list is replaced, never changed in place: a writer takes the current list under the
// lock and visits it after releasing it, so a sink may log or register sinks itself.
struct Sinks {
  std::mutex mutex;
  std::shared_ptr<const LoggerList> loggerList;

  Sinks() {
    auto console = std::make_shared<ConsoleLogger>();
    console->Level = LogLevel::Debug;
    loggerList = std::make_shared<const LoggerList>(LoggerList{console});
  }

  std::shared_ptr<const LoggerList> Snapshot() {
    std::lock_guard lock(mutex);
    return loggerList;
  }
};

// Never destroyed, so that objects torn down at process exit can still log.
Sinks& Registry() {
  static Sinks* sinks = new Sinks();
  return *sinks;
}

}  // namespace

std::atomic<LogLevel> Log::Threhold{LogLevel::Info};

void Log::AddLogger(std::shared_ptr<Logger> logger) {
  if (!logger) return;
  Sinks& sinks = Registry();
  std::lock_guard lock(sinks.mutex);
  auto next = std::make_shared<LoggerList>(*sinks.loggerList);
  next->push_back(std::move(logger));
  sinks.loggerList = std::move(next);
}

void Log::RemoveLogger(const std::shared_ptr<Logger>& logger) {
  Sinks& sinks = Registry();
  std::lock_guard lock(sinks.mutex);
  auto next = std::make_shared<LoggerList>(*sinks.loggerList);
  next->erase(std::remove(next->begin(), next->end(), logger), next->end());
  sinks.loggerList = std::move(next);
}

void Log::Write(LogLevel level, std::string_view text) {
  if (!Enabled(level)) return;
  Dispatch(level, text);
}

std::string Log::FormatLine(std::chrono::system_clock::time_point when, std::string_view text) {
  using namespace std::chrono;
  const auto millis = floor<milliseconds>(when);
  const auto secs = floor<seconds>(millis);
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[64];
  const int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d ", utc.tm_year + 1900,
                              utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                              static_cast<int>((millis - secs).count()));
  std::string line(stamp, static_cast<std::size_t>(n));
  line.append(text);
  return line;
}

void Log::Dispatch(LogLevel level, std::string_view text) {
  const std::string line = FormatLine(std::chrono::system_clock::now(), text);
  const auto sinks = Registry().Snapshot();
  for (const auto& sink : *sinks) {
    if (static_cast<std::int32_t>(sink->Level) <= static_cast<std::int32_t>(level)) {
      sink->WriteLog(level, line);
    }
  }
}

}  // namespace Halvern
