// The logger through which the config registry reports failed lookups. Lines go to the sinks
// attached to it; the registry attaches the engine-log sink once it has loaded, which prefixes
// the level ("[Error] ...") and sends error lines to the engine's error log and lower levels to
// its ordinary log.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

enum class TableLogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class TableLogger {
 public:
  using Sink = std::function<void(TableLogLevel level, std::string_view text)>;

  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

  void Write(TableLogLevel level, std::string_view text) const;
  void Error(std::string_view text) const { Write(TableLogLevel::Error, text); }

  // "[Error] text" on the engine's error log, "[Info] text" etc. on its ordinary log.
  static Sink EngineLogSink();

 private:
  std::vector<Sink> sinks_;
};
