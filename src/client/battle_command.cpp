/*
 * Plays battles without a display and checks recorded ones, for the battle and replay commands.
 * RunBattleCommand parses the options and then takes one of three paths: a single battle, a
 * balance run, or a worker's share of a balance run. A balance run starts worker processes with
 * arguments that lead back into this command, reads one JSON line per battle from them, then
 * sorts, summarises and optionally writes CSV and a chart. Replay checking plays recorded inputs
 * again and reports where the result departs from the record.
 */
#include "client/battle_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "battle/base/battle_info.h"
#include "battle/base/tower_kind.h"
#include "battle/battle.h"
#include "battle/lab/balance_chart.h"
#include "battle/lab/battle_picture.h"
#include "battle/lab/battle_run_result.h"
#include "battle/lab/bindings.h"
#include "battle/lab/headless_battle.h"
#include "battle/lab/replay_check.h"
#include "battle/lab/replay_file.h"
#include "client/battle_options.h"
#include "client/bundle_setup.h"
#include "client/headless_play.h"
#include "client/client_options.h"
#include "client/lab_player.h"
#include "client/progress_bar.h"
#include "client/temporary_folder.h"
#include "client/worker_processes.h"
#include "core/digest.h"
#include "core/files.h"
#include "package/package_loader.h"
#include "platform/engine/app.h"
#include "platform/engine/console.h"
#include "platform/lua/type_binding.h"
#include "table/config.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


void PrintResult(const BattleRunResult& r, std::ostream& out) {
  char line[256];
  // The last figure is simulated over wall time, so 120 s of battle in 0.5 s prints 240x. A wall
  // time of 0 prints 0x instead of dividing by zero.
  std::snprintf(line, sizeof line, "%lld steps (%.1f s of battle) in %.3f s of wall time (%.0fx real time)",
                static_cast<long long>(r.steps), r.simSeconds, r.wallSeconds, r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0.0);
  out << "level " << r.level << " seed " << r.seed << ": " << r.result << ", " << r.waves << " wave(s) started, " << r.kills
      << " kills, gold " << r.gold << "\n"
      << "  damage by tower kind: melee " << r.damageMelee << ", range " << r.damageRange << ", magic " << r.damageMagic << "\n"
      << "  " << line << "\n";
}

int SingleBattle(const BattleOptions& options, std::ostream& out, std::ostream& error) {
  // Made outside the try block so that the handler can still show the session's log. An exception
  // from this constructor goes to the handler in RunBattleCommand instead.
  LabSession session(options.bundle, options.verbose);
  try {
    const PlayedBattle played = PlayHeadless(options, options.levels.front(), 0, options.seed);
    if (options.json) {
      out << played.result.ToJsonLine() << "\n";
    } else {
      PrintResult(played.result, out);
    }
    if (!options.record.empty()) {
      ReplayFile replay;
      replay.level = played.result.level;
      replay.mode = options.mode;
      replay.seed = options.seed;
      // The digest of the tables goes into the file so that a later check can tell changed tables
      // from a changed battle.
      replay.tablesDigest = session.Tables();
      replay.setup = played.battle->Setup();
      replay.inputs = played.battle->Inputs();
      replay.stepDigests = played.battle->StepDigests();
      replay.outcome = OutcomeOf(*played.battle);
      core::WriteFileAtomic(options.record, replay.Write());
      // With --json the output must stay a single JSON object, so this line is left out.
      if (!options.json) out << "  replay written to " << options.record << " (" << replay.inputs.size() << " inputs)\n";
    }
    return 0;
  } catch (const std::exception& e) {
    session.ShowLog(error);
    error << "ravelmoor battle: " << e.what() << "\n";
    return 1;
  }
}

// A worker of a balance run: its share of (level, run) pairs, one result line each.
int BalanceWorker(const BattleOptions& options, std::ostream& out) {
  LabSession session(options.bundle, options.verbose);
  const std::size_t total = options.levels.size() * static_cast<std::size_t>(options.runs);
  // Battles are numbered 0 to total - 1 and dealt out in turn, so no two workers share one. With
  // levels 3 and 5, two runs each and three workers, worker 0 takes tasks 0 and 3, worker 1 takes
  // 1 and worker 2 takes 2.
  for (std::size_t task = static_cast<std::size_t>(options.workerIndex); task < total; task += static_cast<std::size_t>(options.workerCount)) {
    // Runs of one level are neighbours: with two runs per level, task 3 is the second level (3 / 2
    // = 1) and run 1 (3 % 2).
    const std::int32_t level = options.levels[task / static_cast<std::size_t>(options.runs)];
    const auto run = static_cast<std::int32_t>(task % static_cast<std::size_t>(options.runs));
    // Depends on the run only, not on the worker, so the number of processes does not change which
    // seeds are played. The unsigned sum wraps to 0 past 4294967295.
    const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(run);
    BattleRunResult result;
    try {
      result = PlayHeadless(options, level, run, seed).result;
    } catch (const std::exception& e) {
      // A battle that throws still gives a line, with level, run and seed filled in so that it can
      // be sorted and found again. The loop then goes on to the next pair.
      result.level = level;
      result.run = run;
      result.seed = seed;
      result.result = "error";
      result.error = e.what();
    }
    // Flushed per battle so that the parent can move its progress bar as battles finish, not when
    // the worker ends.
    out << result.ToJsonLine() << "\n" << std::flush;
  }
  return 0;
}

// Builds the command line that RunBattleCommand parses back in the worker. An option that affects
// how a battle plays must be added here too, or workers will play with its default. Jobs and CSV
// stay out because only the parent uses them.
std::vector<std::string> WorkerArguments(const BattleOptions& o, std::int32_t index, std::int32_t count) {
  std::string levels;
  for (std::int32_t level : o.levels) levels += (levels.empty() ? "" : ",") + std::to_string(level);
  std::vector<std::string> args{"battle", "--levels", levels, "--runs", std::to_string(o.runs), "--seed", std::to_string(o.seed),
                                "--mode", o.mode == BattleMode::Challenge ? "challenge" : "pve",
                                "--worker", std::to_string(index) + "/" + std::to_string(count)};
  // Made absolute so that the path does not depend on the worker's current folder.
  if (!o.player.empty()) args.insert(args.end(), {"--player", fs::absolute(o.player).string()});
  if (!o.bundle.empty()) args.insert(args.end(), {"--bundle", fs::absolute(o.bundle).string()});
  return args;
}

int BalanceRun(const BattleOptions& options, std::ostream& out, std::ostream& error) {
  const std::size_t total = options.levels.size() * static_cast<std::size_t>(options.runs);
  // hardware_concurrency may return 0 when the count is unknown, so at least one core is assumed.
  const auto cores = static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  // No more workers than battles: 3 battles on 8 cores start 3 processes. The cast is in range
  // because the minimum is bounded by an int32 value.
  const std::int32_t jobs = static_cast<std::int32_t>(std::min<std::size_t>(total, static_cast<std::size_t>(options.jobs > 0 ? options.jobs : cores)));
  std::vector<std::vector<std::string>> workers;
  for (std::int32_t i = 0; i < jobs; ++i) workers.push_back(WorkerArguments(options, i, jobs));
  const Clock::time_point began = Clock::now();
  WorkerProcesses processes(workers);
  std::vector<BattleRunResult> results;
  ProgressBar progress(error, ::isatty(STDERR_FILENO) == 1, total, "battles");
  progress.Show(0);
  std::string badLine;
  const std::vector<WorkerOutcome> outcomes = processes.Wait([&](std::size_t, std::string_view line) {
    try {
      results.push_back(BattleRunResult::FromJsonLine(line));
    } catch (const std::exception& e) {
      // An exception here would end the whole run, so a line that cannot be read is dropped and
      // only the first such message is kept for the report below.
      if (badLine.empty()) badLine = e.what();
    }
    progress.Show(results.size());
  });
  progress.Finish();
  int status = 0;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].exitStatus != 0) {
      // The status and the end of the worker's error output are shown, and the results already
      // received are still used.
      error << "ravelmoor battle: worker " << i << " ended with status " << outcomes[i].exitStatus << ":\n" << outcomes[i].errorTail << "\n";
      status = 1;
    }
  }
  if (!badLine.empty()) {
    error << "ravelmoor battle: a worker wrote " << badLine << "\n";
    status = 1;
  }
  // Rows in the order of the levels given, then by run, whatever order the workers finished in.
  std::map<std::int32_t, std::size_t> levelOrder;
  // Maps each level to its place in the list: for --levels 7,3 level 7 gets 0 and level 3 gets 1,
  // so the rows of level 7 come first. ParseLevelList has removed duplicates, so each level has
  // one place.
  for (std::size_t i = 0; i < options.levels.size(); ++i) levelOrder[options.levels[i]] = i;
  std::sort(results.begin(), results.end(), [&](const BattleRunResult& a, const BattleRunResult& b) {
    return std::pair(levelOrder[a.level], a.run) < std::pair(levelOrder[b.level], b.run);
  });
  // Taken before the CSV and chart are written, so their time does not count in the speed printed
  // at the end.
  const double wall = std::chrono::duration<double>(Clock::now() - began).count();
  double simulated = 0;
  for (const BattleRunResult& r : results) simulated += r.simSeconds;
  if (!options.csv.empty()) {
    std::string csv = std::string(BattleRunResult::CsvHeader()) + "\n";
    for (const BattleRunResult& r : results) csv += r.ToCsvRow(false) + "\n";
    core::WriteFileAtomic(options.csv, csv);
    fs::path chart = options.csv;
    chart.replace_extension(".png");
    // When the CSV name itself ends in .png, replacing the extension changes nothing and the chart
    // would overwrite the rows. "runs.png" therefore gets its chart in "runs.png.png".
    if (chart == fs::path(options.csv)) chart += ".png";
    if (!results.empty()) DrawBalanceChart(SummariseByLevel(results))->SavePng(chart.string());
    out << "wrote " << results.size() << " rows to " << options.csv << " and the chart to " << chart.string() << "\n";
  }
  for (const LevelSummary& s : SummariseByLevel(results)) {
    char line[160];
    // The string built for the failed count is a temporary that lives until the snprintf call is
    // over, so its c_str() pointer is still valid while it is read.
    std::snprintf(line, sizeof line, "level %d: %d runs, win rate %.1f %%, mean waves started %.2f%s", s.level, s.runs, s.WinRate() * 100,
                  s.meanWaves, s.errors > 0 ? (", " + std::to_string(s.errors) + " failed").c_str() : "");
    out << line << "\n";
  }
  char line[160];
  std::snprintf(line, sizeof line, "%zu battles on %d processes in %.2f s (%.0f s of battle, %.0fx real time)", results.size(), jobs, wall,
                simulated, wall > 0 ? simulated / wall : 0.0);
  out << line << "\n";
  // Catches battles whose lines never arrived, even if each worker reported success.
  if (results.size() != total) status = 1;
  return status;
}

}  // namespace

int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  BattleOptions options;
  try {
    // Parsed in a try block of its own so that bad usage ends with 2 and the usage text, while
    // failures during play end with 1.
    options = ParseBattleOptions(args);
  } catch (const UsageError& e) {
    error << "ravelmoor battle: " << e.what() << "\n" << BattleUsage();
    return 2;
  }
  if (options.help) {
    out << BattleUsage();
    return 0;
  }
  try {
    // Must be tested before balance: a worker's arguments contain --levels, so balance is set for
    // it too, and the other order would make each worker start workers of its own.
    if (options.workerIndex >= 0) return BalanceWorker(options, out);
    if (options.balance) return BalanceRun(options, out, error);
    return SingleBattle(options, out, error);
  } catch (const std::exception& e) {
    error << "ravelmoor battle: " << e.what() << "\n";
    return 1;
  }
}

const char* ReplayUsage() {
  return "usage: ravelmoor replay [--bundle DIR] [--verbose] FILE\n"
         "  plays the replay's inputs again without the player and checks the state after every\n"
         "  step, the outcome and the final state digest against the recorded ones\n"
         "  exit status: 0 it matches, 1 it does not (the first different step is named) or cannot\n"
         "  be read, 2 bad usage\n";
}

// Parses its few options by hand, then checks one file. A mismatch is a result and goes to out,
// while refused inputs and exceptions go to error, though all of them return 1.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& error) {
  std::string bundle;
  std::string file;
  bool verbose = false;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--help") {
        out << ReplayUsage();
        return 0;
      } else if (args[i] == "--verbose") {
        verbose = true;
      } else if (args[i] == "--bundle") {
        if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--bundle needs a folder");
        // Moves i onto the value so that the loop does not read the folder as the replay file.
        bundle = args[++i];
        CheckFolderOption("--bundle", bundle);
      } else if (args[i].starts_with("--")) {
        throw UsageError("unknown option \"" + args[i] + "\"");
      } else if (file.empty()) {
        file = args[i];
      } else {
        throw UsageError("one replay file only");
      }
    }
    if (file.empty()) throw UsageError("no replay file given");
  } catch (const UsageError& e) {
    error << "ravelmoor replay: " << e.what() << "\n" << ReplayUsage();
    return 2;
  }
  try {
    // Read before the session is made, so a bad file is reported without setting one up.
    const ReplayFile replay = ReplayFile::Read(core::ReadFileText(file));
    LabSession session(bundle, verbose);
    const ReplayCheck check = CheckReplay(replay, session.Tables());
    // Tested before Matches, because a refused input has its own message and needs the session's
    // log rather than a comparison of outcomes.
    if (!check.error.empty()) {
      session.ShowLog(error);
      error << "ravelmoor replay: " << file << ": the battle refused an input: " << check.error << "\n";
      return 1;
    }
    if (check.Matches()) {
      out << "replay " << file << " matches: level " << replay.level << ", " << check.replayed.result << " after " << check.replayed.steps
          << " steps, digest " << check.replayed.digest << "\n";
      return 0;
    }
    // The reasons are gathered on one line and do not exclude each other: other tables, the first
    // differing step and both outcomes may appear together.
    out << "replay " << file << " does not match:";
    if (!check.tablesMatch) out << " it was recorded with other tables (" << replay.tablesDigest << ", these are " << session.Tables() << ");";
    if (check.firstDifferentStep) out << " the state first differs after step " << *check.firstDifferentStep << ";";
    if (replay.outcome) {
      out << " recorded " << replay.outcome->result << " after " << replay.outcome->steps << " steps (digest " << replay.outcome->digest
          << "), replayed " << check.replayed.result << " after " << check.replayed.steps << " steps (digest " << check.replayed.digest
          << ")";
    } else {
      out << " the replay holds no outcome";
    }
    out << "\n";
    return 1;
  } catch (const std::exception& e) {
    error << "ravelmoor replay: " << file << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace client
