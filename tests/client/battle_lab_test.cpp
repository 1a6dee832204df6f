// The battle lab on the demo bundle: a level played headless with the default player, its replay
// matching, a replay with one input moved or other tables reported with the step where the state
// parts, balance runs that repeat for the same seed, and a battle picture with the towers where
// the replay says they were built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/base/battle_func.h"
#include "battle/lab/board_colours.h"
#include "battle/lab/board_layout.h"
#include "battle/lab/replay_file.h"
#include "battle/lab/headless_battle.h"
#include "battle/lab/replay_check.h"
#include "client/battle_command.h"
#include "client/battle_options.h"
#include "client/headless_play.h"
#include "core/files.h"
#include "picture/canvas.h"
#include "shell_command.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kBundle = std::string(RM_BINARY_DIR) + "/bundle";

using Outcome = testsupport::CommandOutcome;

Outcome RunCommand(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&), std::vector<std::string> args) {
  args.insert(args.end(), {"--bundle", kBundle});
  std::ostringstream out;
  std::ostringstream error;
  Outcome outcome;
  outcome.status = command(args, out, error);
  outcome.output = out.str() + error.str();
  return outcome;
}

Outcome RunExecutable(const std::string& args) {
  const std::string command = std::string(RM_BINARY_DIR) + "/bin/ravelmoor " + args + " --bundle " + kBundle + " 2>&1";
  return testsupport::RunShellCommand(command);
}

class BattleLabTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return (dir.Path() / name).string(); }
  testsupport::TempDir dir;
};

TEST_F(BattleLabTest, ARecordedBattleReplaysAndAnAlteredOneNamesTheStepWhereItParts) {
  const std::string record = File("level1.jsonl");
  const Outcome played = RunCommand(client::RunBattleCommand, {"--level", "1", "--seed", "7", "--record", record, "--snapshot", "50:" + File("s50.png")});
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("level 1 seed 7: "), std::string::npos) << played.output;
  const ReplayFile replay = ReplayFile::Read(core::ReadFileText(record));
  ASSERT_TRUE(replay.outcome.has_value());
  ASSERT_FALSE(replay.inputs.empty());
  EXPECT_EQ(replay.stepDigests.size(), static_cast<std::size_t>(replay.outcome->steps));

  const Outcome same = RunCommand(client::RunReplayCommand, {record});
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_NE(same.output.find("matches"), std::string::npos) << same.output;

  // The first tower built one step later: the state parts right after the step it was moved past.
  ReplayFile moved = replay;
  std::size_t build = 0;
  while (build < moved.inputs.size() && moved.inputs[build].op != "BuildTower") ++build;
  ASSERT_LT(build, moved.inputs.size());
  const std::int64_t original = moved.inputs[build].step;
  ReplayInput input = moved.inputs[build];
  moved.inputs.erase(moved.inputs.begin() + static_cast<std::ptrdiff_t>(build));
  input.step = original + 1;
  auto at = moved.inputs.begin();
  while (at != moved.inputs.end() && at->step <= input.step) ++at;
  moved.inputs.insert(at, input);
  core::WriteFileAtomic(File("moved.jsonl"), moved.Write());
  const Outcome differs = RunCommand(client::RunReplayCommand, {File("moved.jsonl")});
  EXPECT_EQ(differs.status, 1) << differs.output;
  EXPECT_NE(differs.output.find("the state first differs after step " + std::to_string(original + 1) + ";"), std::string::npos)
      << differs.output;

  ReplayFile otherTables = replay;
  otherTables.tablesDigest = "0000";
  core::WriteFileAtomic(File("tables.jsonl"), otherTables.Write());
  const Outcome tables = RunCommand(client::RunReplayCommand, {File("tables.jsonl")});
  EXPECT_EQ(tables.status, 1) << tables.output;
  EXPECT_NE(tables.output.find("recorded with other tables"), std::string::npos) << tables.output;

  // The picture after step 50: every tower built by then stands on its cell in its kind's colour.
  const auto picture = picture::Canvas::ReadPng(File("s50.png"));
  const BoardLayout layout{32, picture->Width() / 32, (picture->Height() - BoardLayout::kCaptionHeight) / 32};
  std::size_t checked = 0;
  for (const ReplayInput& given : replay.inputs) {
    if (given.op != "BuildTower" || given.step >= 49) continue;
    const picture::Point centre = layout.CellCentre(BattleFunc::Address2GridPos(static_cast<std::int32_t>(given.args[2])));
    const picture::Rgba colour = picture->PixelAt(static_cast<int>(centre.x) + 8, static_cast<int>(centre.y) + 8);
    EXPECT_TRUE(colour == board_colours::kMelee || colour == board_colours::kRange || colour == board_colours::kMagic)
        << "tower " << given.args[0];
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

// The first level is won by the default player, the same way both times; a player who only
// starts the waves loses it.
TEST_F(BattleLabTest, TheDefaultPlayerWinsTheFirstLevelAndOneWhoBuildsNothingLosesIt) {
  for (const char* name : {"won1.jsonl", "won2.jsonl"}) {
    // Separate processes: the script host lives once per process.
    const Outcome won = RunExecutable("battle --level 1 --seed 2 --record " + File(name));
    ASSERT_EQ(won.status, 0) << won.output;
    EXPECT_NE(won.output.find("level 1 seed 2: won, 10 wave(s) started"), std::string::npos) << won.output;
  }
  const ReplayFile first = ReplayFile::Read(core::ReadFileText(File("won1.jsonl")));
  const ReplayFile second = ReplayFile::Read(core::ReadFileText(File("won2.jsonl")));
  EXPECT_EQ(first.stepDigests, second.stepDigests);
  EXPECT_EQ(first.inputs.size(), second.inputs.size());

  core::WriteFileAtomic(File("idle.lua"), std::string(R"(
    local P = {}
    function P.Start(battle, lab) battle:Input("SpawnWave", { lab.level, 1 }) end
    return P
  )"));
  const Outcome idle = RunExecutable("battle --level 1 --seed 2 --player " + File("idle.lua"));
  ASSERT_EQ(idle.status, 0) << idle.output;
  EXPECT_NE(idle.output.find("level 1 seed 2: lost, 1 wave(s) started, 0 kills"), std::string::npos) << idle.output;
}

// A battle checked against its replay in the process that played it, more than once, with the
// played battle still alive and after it was dropped.
TEST_F(BattleLabTest, AReplayMatchesInTheProcessThatPlayedIt) {
  client::LabSession session(kBundle, false);
  const client::BattleOptions options;
  client::PlayedBattle played = client::PlayHeadless(options, 1, 0, 4);
  ReplayFile replay;
  replay.level = 1;
  replay.mode = options.mode;
  replay.seed = 4;
  replay.tablesDigest = session.Tables();
  replay.setup = played.battle->Setup();
  replay.inputs = played.battle->Inputs();
  replay.stepDigests = played.battle->StepDigests();
  replay.outcome = OutcomeOf(*played.battle);
  // Checked again and again from the same set-up, as a benchmark does.
  for (int round = 0; round < 2; ++round) {
    const ReplayCheck alive = CheckReplay(replay, session.Tables());
    EXPECT_TRUE(alive.Matches()) << "round " << round << ": " << alive.firstDifferentStep.value_or(-1) << " " << alive.error;
  }
  played.battle.reset();
  const ReplayCheck dropped = CheckReplay(replay, session.Tables());
  EXPECT_TRUE(dropped.Matches()) << dropped.firstDifferentStep.value_or(-1) << " " << dropped.error;
}

TEST_F(BattleLabTest, BalanceRunsRepeatForTheSameSeed) {
  const Outcome first = RunExecutable("battle --levels 1-2 --runs 2 --jobs 2 --seed 3 --csv " + File("a.csv"));
  ASSERT_EQ(first.status, 0) << first.output;
  const Outcome second = RunExecutable("battle --levels 1-2 --runs 2 --jobs 1 --seed 3 --csv " + File("b.csv"));
  ASSERT_EQ(second.status, 0) << second.output;
  const std::string rows = core::ReadFileText(File("a.csv"));
  EXPECT_EQ(rows, core::ReadFileText(File("b.csv")));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5);  // the header and 2 x 2 runs
  EXPECT_NE(rows.find("\n1,0,3,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("\n2,1,4,"), std::string::npos) << rows;
  EXPECT_TRUE(fs::exists(File("a.png")));
  EXPECT_NE(first.output.find("level 2: 2 runs"), std::string::npos) << first.output;
}

TEST_F(BattleLabTest, UnreadableReplaysAndUnknownLevelsFail) {
  core::WriteFileAtomic(File("bad.jsonl"), std::string("{\"replay\": 9}\n"));
  const Outcome bad = RunCommand(client::RunReplayCommand, {File("bad.jsonl")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("not a replay of version 1"), std::string::npos) << bad.output;
  const Outcome level = RunCommand(client::RunBattleCommand, {"--level", "999"});
  EXPECT_EQ(level.status, 1);
  EXPECT_NE(level.output.find("999"), std::string::npos) << level.output;
  EXPECT_EQ(RunCommand(client::RunReplayCommand, {}).status, 2);
}

}  // namespace
