// What one headless battle came to, as the balance runs collect it: one JSON line from a worker
// process, one CSV row in the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct BattleRunResult {
  std::int32_t level = 0;
  std::int32_t run = 0;
  std::uint64_t seed = 0;
  std::string result;  // "won", "lost", "unfinished", or "error" (then error says why)
  std::int32_t waves = 0;
  std::int64_t kills = 0;
  std::string gold = "0";  // big integers in decimal
  std::string damageMelee = "0";
  std::string damageRange = "0";
  std::string damageMagic = "0";
  std::int64_t steps = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  std::string error;

  bool Won() const { return result == "won"; }

  std::string ToJsonLine() const;
  // Throws std::invalid_argument for a line that is not a result.
  static BattleRunResult FromJsonLine(std::string_view line);

  static const char* CsvHeader();
  // One row, fields quoted where CSV needs it; wall time is left out unless asked for, so that
  // two runs with the same seed give the same row.
  std::string ToCsvRow(bool withWallTime) const;
};

// Win rate and mean waves reached of one level's runs.
struct LevelSummary {
  std::int32_t level = 0;
  std::int32_t runs = 0;
  std::int32_t wins = 0;
  std::int32_t errors = 0;
  double meanWaves = 0;

  double WinRate() const { return runs == 0 ? 0 : static_cast<double>(wins) / runs; }
};

// One summary per level, in level order.
std::vector<LevelSummary> SummariseByLevel(const std::vector<BattleRunResult>& results);
