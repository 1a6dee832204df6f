/*
 * Joins prepared texts, or fills a format with them, and writes the result as one console entry:
 * "wave" and "3" give "wave 3 ".
 */
#include "battle/base/battle_log.h"

void BattleLog::Write(engine::ConsoleType type, std::span<const std::string> texts) {
  std::string line;
  for (const auto& text : texts) {
    line += text;
    line += ' ';
  }
  engine::ConsoleWrite(type, line);
}

void BattleLog::WriteFormat(engine::ConsoleType type, std::string_view format,
                            std::span<const std::string> args) {
  engine::ConsoleWrite(type, core::Format(format, args));
}
