// A demo level played headless to its end: with the lab's Lua player between steps, and the same
// battle replayed from its recorded inputs without any script (the strongest fair baseline: the
// same simulation, nothing else). Counters: battle steps per second and the ratio to real time
// (a step is 0.1 s of battle).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/lab/headless_battle.h"
#include "battle/lab/replay_check.h"
#include "battle/lab/replay_file.h"
#include "client/battle_options.h"
#include "client/headless_play.h"

namespace {

constexpr std::int32_t kLevel = 1;
constexpr std::uint32_t kSeed = 1;

// Made by main before the benchmarks run and ended before the program's statics are.
client::LabSession* session = nullptr;

client::LabSession& Session() { return *session; }

void Count(benchmark::State& state, std::int64_t steps) {
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(steps) * 0.1, benchmark::Counter::kIsRate);
}

void BM_LevelWithLuaPlayer(benchmark::State& state) {
  Session();
  client::BattleOptions options;
  std::int64_t steps = 0;
  for (auto _ : state) {
    const client::PlayedBattle played = client::PlayHeadless(options, kLevel, 0, kSeed);
    steps += played.result.steps;
    benchmark::DoNotOptimize(played.result.kills);
  }
  Count(state, steps);
}
BENCHMARK(BM_LevelWithLuaPlayer)->Unit(benchmark::kMillisecond);

void BM_SameLevelReplayedWithoutScripts(benchmark::State& state) {
  Session();
  const client::BattleOptions options;
  client::PlayedBattle played = client::PlayHeadless(options, kLevel, 0, kSeed);
  ReplayFile replay;
  replay.level = kLevel;
  replay.mode = options.mode;
  replay.seed = kSeed;
  replay.tablesDigest = Session().Tables();
  replay.setup = played.battle->Setup();
  replay.inputs = played.battle->Inputs();
  replay.stepDigests = played.battle->StepDigests();
  replay.outcome = OutcomeOf(*played.battle);
  played.battle.reset();
  // Through its text, as a replay file reaches the replay command.
  replay = ReplayFile::Read(replay.Write());
  std::int64_t steps = 0;
  for (auto _ : state) {
    const ReplayCheck check = CheckReplay(replay, Session().Tables());
    if (!check.Matches()) state.SkipWithError("the replay did not match its own battle");
    steps += check.replayed.steps;
  }
  Count(state, steps);
}
BENCHMARK(BM_SameLevelReplayedWithoutScripts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  client::LabSession lab(RM_BUNDLE_DIR, false);
  session = &lab;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  session = nullptr;
  return 0;
}
