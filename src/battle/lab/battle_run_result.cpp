/*
 * Carries battle results between processes and into reports: as JSON lines that can be read back,
 * as CSV rows that are only written, and as summaries per level. The JSON keys are spelled out in
 * both the writer and the reader, and the CSV columns in both the header and the row, so each pair
 * has to change together. Big numbers travel as decimal text, which keeps them exact.
 */
#include "battle/lab/battle_run_result.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// A CSV field: quoted, with inner quotes doubled, when it holds a separator, quote or line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // For example, the text a"b comes out as "a""b".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Three fixed decimals, so 1.5 is written as 1.500.
std::string Seconds(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

}  // namespace

std::string BattleRunResult::ToJsonLine() const {
  const Json line = {{"level", level},   {"run", run},          {"seed", seed},
                     {"result", result}, {"waves", waves},      {"kills", kills},
                     {"gold", gold},     {"melee", damageMelee}, {"range", damageRange},
                     {"magic", damageMagic}, {"steps", steps},  {"sim", simSeconds},
                     {"wall", wallSeconds}, {"error", error}};
  // Without an indent argument dump writes no line breaks, and it escapes those inside strings, so
  // a result stays on one line. Text that is not valid UTF-8 makes it throw.
  return line.dump();
}

BattleRunResult BattleRunResult::FromJsonLine(std::string_view text) {
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, which
  // the next test catches.
  const Json line = Json::parse(text, nullptr, false);
  // At most 80 characters of the bad line are quoted, which keeps the message short.
  if (line.is_discarded() || !line.is_object()) throw std::invalid_argument("not a battle result: " + std::string(text.substr(0, 80)));
  BattleRunResult r;
  // A missing key and a value of the wrong type both throw from the Json::exception family, so
  // callers see one exception type for either. Keys not read here are ignored.
  try {
    r.level = line.at("level").get<std::int32_t>();
    r.run = line.at("run").get<std::int32_t>();
    r.seed = line.at("seed").get<std::uint64_t>();
    r.result = line.at("result").get<std::string>();
    r.waves = line.at("waves").get<std::int32_t>();
    r.kills = line.at("kills").get<std::int64_t>();
    r.gold = line.at("gold").get<std::string>();
    r.damageMelee = line.at("melee").get<std::string>();
    r.damageRange = line.at("range").get<std::string>();
    r.damageMagic = line.at("magic").get<std::string>();
    r.steps = line.at("steps").get<std::int64_t>();
    r.simSeconds = line.at("sim").get<double>();
    r.wallSeconds = line.at("wall").get<double>();
    r.error = line.at("error").get<std::string>();
  } catch (const Json::exception& e) {
    throw std::invalid_argument(std::string("not a battle result: ") + e.what());
  }
  return r;
}

const char* BattleRunResult::CsvHeader() {
  return "level,run,seed,result,waves,kills,gold,damage_melee,damage_range,damage_magic,steps,sim_seconds,wall_seconds,error";
}

// When wall time is left out its field stays empty but keeps its comma, so the row still has the
// header's 14 columns.
std::string BattleRunResult::ToCsvRow(bool withWallTime) const {
  return std::to_string(level) + "," + std::to_string(run) + "," + std::to_string(seed) + "," + CsvField(result) + "," +
         std::to_string(waves) + "," + std::to_string(kills) + "," + CsvField(gold) + "," + CsvField(damageMelee) + "," +
         CsvField(damageRange) + "," + CsvField(damageMagic) + "," + std::to_string(steps) + "," + Seconds(simSeconds) + "," +
         (withWallTime ? Seconds(wallSeconds) : std::string()) + "," + CsvField(error);
}

std::vector<LevelSummary> SummariseByLevel(const std::vector<BattleRunResult>& results) {
  // The ordered map is what puts the summaries in level order, whatever order the results come in.
  std::map<std::int32_t, LevelSummary> byLevel;
  std::map<std::int32_t, double> waveSums;
  for (const BattleRunResult& r : results) {
    LevelSummary& s = byLevel[r.level];
    s.level = r.level;
    ++s.runs;
    if (r.Won()) ++s.wins;
    // A failed run still counts in runs, so it lowers the win rate, and its waves enter the mean.
    if (r.result == "error") ++s.errors;
    waveSums[r.level] += r.waves;
  }
  std::vector<LevelSummary> summaries;
  for (auto& [level, s] : byLevel) {
    // An entry exists only once a run has been counted, so runs is at least 1; waves of 4 and 7
    // give 5.5.
    s.meanWaves = waveSums[level] / s.runs;
    summaries.push_back(s);
  }
  return summaries;
}
