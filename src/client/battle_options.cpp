/*
 * Turns the arguments of the battle command into a BattleOptions value or throws UsageError with a
 * message for the user. ParseBattleOptions walks the arguments once and checks each value as it is
 * read, numbers through Number with a range of their own. Rules about which options go together
 * are tested after the loop, so the order of options does not matter. A repeated option replaces
 * its earlier value, except --snapshot, which adds to a list.
 */
#include "client/battle_options.h"

#include <algorithm>
#include <charconv>

#include "client/client_options.h"

namespace client {
namespace {

constexpr std::int32_t kMaxRuns = 100000;
constexpr std::int32_t kMaxJobs = 256;
constexpr std::size_t kMaxLevels = 10000;

// The bounds are inclusive. The caller may narrow the result to a smaller type because high
// already fits that type.
std::int64_t Number(const std::string& option, const std::string& text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of the number, so the end test is
  // what refuses "12x". Empty text, a leading space or plus sign and values beyond 64 bits are
  // refused as well.
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text + "\"");
  }
  return value;
}

SnapshotRequest ParseSnapshot(const std::string& text) {
  // Splits at the first colon, so the file name may contain more: "100:a:b.png" is step 100 and
  // file "a:b.png". An empty step is refused by Number, an empty file name by the next line.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) throw UsageError("--snapshot takes STEP:FILE.png, not \"" + text + "\"");
  return {Number("--snapshot", text.substr(0, colon), 0, INT64_MAX), text.substr(colon + 1)};
}

}  // namespace

BattleMode ParseBattleMode(const std::string& text) {
  if (text == "pve") return BattleMode::Pve;
  if (text == "challenge") return BattleMode::Challenge;
  throw UsageError("--mode is pve or challenge, not \"" + text + "\"");
}

std::vector<std::int32_t> ParseLevelList(const std::string& text) {
  std::vector<std::int32_t> levels;
  std::size_t start = 0;
  // The test includes the end of the text so that an empty list or a trailing comma gives one
  // more, empty part, which Number refuses. After the last part, start is size + 1 and the loop
  // ends.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(start, comma - start);
    // A part is one number or a range, so "1,3,5-7" gives 1, 3, 5, 6, 7. In "-5" the dash comes
    // first, which leaves an empty lower bound and an error.
    const std::size_t dash = part.find('-');
    const std::int64_t first = Number("--levels", dash == std::string::npos ? part : part.substr(0, dash), 1, INT32_MAX);
    const std::int64_t last = dash == std::string::npos ? first : Number("--levels", part.substr(dash + 1), 1, INT32_MAX);
    if (last < first) throw UsageError("--levels range \"" + part + "\" runs backwards");
    // Refuses a huge range before the loop would walk it. 1-10000 has a difference of 9999 and
    // passes; 1-10001 does not.
    if (last - first >= static_cast<std::int64_t>(kMaxLevels)) throw UsageError("--levels names more than " + std::to_string(kMaxLevels) + " levels");
    // Counts in 64 bits, because a range ending at the largest int32 would overflow a 32-bit
    // counter on the last step.
    for (std::int64_t id = first; id <= last; ++id) {
      const auto level = static_cast<std::int32_t>(id);
      // Duplicates keep their first place, so "5,1-6" gives 5, 1, 2, 3, 4, 6. BalanceRun relies on
      // levels being unique.
      if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
      // Limits the whole list, since several ranges that are each short enough could still add up
      // to too many.
      if (levels.size() > kMaxLevels) throw UsageError("--levels names more than " + std::to_string(kMaxLevels) + " levels");
    }
    start = comma + 1;
  }
  return levels;
}

BattleOptions ParseBattleOptions(const std::vector<std::string>& args) {
  BattleOptions o;
  bool haveLevel = false;
  bool haveLevels = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Gives the argument after the option and moves i onto it, so the loop goes on behind the
    // value. arg still refers to the option itself, which keeps the error messages right.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--level") {
      o.levels = {static_cast<std::int32_t>(Number(arg, value(), 1, INT32_MAX))};
      haveLevel = true;
    } else if (arg == "--levels") {
      o.levels = ParseLevelList(value());
      haveLevels = true;
    } else if (arg == "--mode") {
      o.mode = ParseBattleMode(value());
    } else if (arg == "--player") {
      o.player = value();
    } else if (arg == "--seed") {
      o.seed = static_cast<std::uint32_t>(Number(arg, value(), 0, UINT32_MAX));
    } else if (arg == "--runs") {
      o.runs = static_cast<std::int32_t>(Number(arg, value(), 1, kMaxRuns));
    } else if (arg == "--jobs") {
      o.jobs = static_cast<std::int32_t>(Number(arg, value(), 1, kMaxJobs));
    } else if (arg == "--csv") {
      o.csv = value();
    } else if (arg == "--record") {
      o.record = value();
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--snapshot") {
      o.snapshots.push_back(ParseSnapshot(value()));
    } else if (arg == "--snapshots-every") {
      // Takes two arguments: each call of value() moves one further, so the number must be read
      // before the folder.
      o.snapshotsEvery = Number(arg, value(), 1, INT64_MAX);
      o.snapshotsFolder = value();
    } else if (arg == "--bundle") {
      o.bundle = value();
      CheckFolderOption(arg, o.bundle);
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--worker") {
      const std::string& share = value();
      const std::size_t slash = share.find('/');
      if (slash == std::string::npos) throw UsageError("--worker takes INDEX/COUNT");
      // The count is read first because it bounds the index: "3/4" is accepted, "4/4" is not.
      o.workerCount = static_cast<std::int32_t>(Number(arg, share.substr(slash + 1), 1, kMaxJobs));
      o.workerIndex = static_cast<std::int32_t>(Number(arg, share.substr(0, slash), 0, o.workerCount - 1));
    } else {
      throw UsageError("unknown option \"" + arg + "\"");
    }
  }
  // Returns before the rules below, so --help works without a level.
  if (o.help) return o;
  // Equal flags mean that neither or both were given.
  if (haveLevel == haveLevels) throw UsageError("give either --level ID or --levels LIST");
  o.balance = haveLevels;
  // Looks at values, not at whether the option was typed, so --runs 1 passes with --level, where
  // it changes nothing.
  if (!o.balance && (o.runs != 1 || !o.csv.empty() || o.jobs != 0)) throw UsageError("--runs, --jobs and --csv go with --levels");
  if (o.balance && (!o.record.empty() || !o.snapshots.empty() || o.snapshotsEvery != 0)) {
    throw UsageError("--record and snapshots go with a single --level");
  }
  return o;
}

const char* BattleUsage() {
  return "usage: ravelmoor battle --level ID [--mode pve|challenge] [--player FILE.lua] [--seed N]\n"
         "                        [--record FILE] [--json] [--snapshot STEP:FILE.png]... [--snapshots-every N DIR]\n"
         "       ravelmoor battle --levels LIST [--runs N] [--jobs J] [--csv FILE] [--seed N] [--player FILE.lua]\n"
         "  plays levels headless as fast as possible through the battle agent, with a player script\n"
         "  (default: the demo player, which builds and upgrades towers with the gold it has)\n"
         "  --level ID          one level; prints result, waves, kills, gold, damage per tower kind,\n"
         "                      steps, simulated and wall time (--json: as one JSON object)\n"
         "  --record FILE       writes the battle's inputs as a replay (ravelmoor replay FILE checks it)\n"
         "  --snapshot S:FILE   draws the battle after step S as a PNG picture (repeatable)\n"
         "  --snapshots-every N DIR   a picture every N steps into DIR\n"
         "  --levels LIST       balance runs: levels as 1-10 or 1,3,5-7; --runs N seeded runs each\n"
         "                      (run r plays with seed + r) on --jobs J processes (default: every core);\n"
         "                      --csv FILE gets one row per run, FILE with .png in place of .csv a chart\n"
         "  --seed N            0 to 4294967295 (default 1)\n"
         "  --bundle DIR        the bundle whose tables and scripts are read (default: the demo bundle)\n"
         "  exit status: 0 played (whatever the result), 1 a battle could not be played, 2 bad usage\n";
}

}  // namespace client
