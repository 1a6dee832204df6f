/*
 * Passes each log line to the attached sinks in the order they were added, and supplies a sink
 * that prefixes the level and forwards the line to the engine console.
 */
#include "table/table_logger.h"

#include <string>

#include "platform/engine/console.h"

namespace {

std::string_view LevelLabel(TableLogLevel level) {
  switch (level) {
    case TableLogLevel::Debug: return "[Debug] ";
    case TableLogLevel::Info: return "[Info] ";
    case TableLogLevel::Warning: return "[Warning] ";
    case TableLogLevel::Error: return "[Error] ";
  }
  // Reached by a value cast from a number outside the four enumerators.
  return "[Error] ";
}

}  // namespace

void TableLogger::Write(TableLogLevel level, std::string_view text) const {
  for (const Sink& sink : sinks_) sink(level, text);
}

TableLogger::Sink TableLogger::EngineLogSink() {
  return [](TableLogLevel level, std::string_view text) {
    std::string line(LevelLabel(level));
    line += text;
    engine::ConsoleWrite(level == TableLogLevel::Error ? engine::ConsoleType::Error : engine::ConsoleType::Info, line);
  };
}
