// The battle command line: single battles, balance runs, level lists and what is refused.
#include "client/battle_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client_options.h"

namespace {

using client::ParseBattleOptions;

TEST(BattleOptionsTest, SingleBattlesAndBalanceRuns) {
  // The seed is the largest unsigned 32-bit value, the top of the accepted range.
  // --snapshots-every takes two values, the interval and the folder, so "pics" is not a stray
  // argument.
  const auto single = ParseBattleOptions({"--level", "3", "--seed", "4294967295", "--record", "r.jsonl", "--snapshot", "10:a.png",
                                          "--snapshot", "0:b.png", "--snapshots-every", "50", "pics", "--json"});
  EXPECT_FALSE(single.balance);
  EXPECT_EQ(single.levels, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(single.seed, 4294967295u);
  // --snapshot may be repeated, and each use adds an entry in the order given. "10:a.png" splits
  // into step 10 and its file; step 0 is valid too.
  ASSERT_EQ(single.snapshots.size(), 2u);
  EXPECT_EQ(single.snapshots[0].step, 10);
  EXPECT_EQ(single.snapshots[0].file, "a.png");
  EXPECT_EQ(single.snapshotsEvery, 50);
  EXPECT_EQ(single.snapshotsFolder, "pics");
  EXPECT_TRUE(single.json);

  const auto balance = ParseBattleOptions({"--levels", "1-3,2,7", "--runs", "100", "--jobs", "4", "--csv", "out.csv", "--worker", "2/4"});
  EXPECT_TRUE(balance.balance);
  // "1-3,2,7" expands to 1, 2, 3, then drops the repeated 2 and adds 7, so no level is listed
  // twice.
  EXPECT_EQ(balance.levels, (std::vector<std::int32_t>{1, 2, 3, 7}));
  EXPECT_EQ(balance.runs, 100);
  EXPECT_EQ(balance.jobs, 4);
  // Worker indices count from 0: with four workers 2/4 is accepted, while 4/4 is refused below.
  EXPECT_EQ(balance.workerIndex, 2);
  EXPECT_EQ(balance.workerCount, 4);
}

TEST(BattleOptionsTest, RefusesWhatCannotBeMeant) {
  // Each case pairs a command line with a fragment of the expected message, so the wording around
  // the fragment can change without breaking the test.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{}, "give either --level ID or --levels LIST"},
      {{"--level", "1", "--levels", "1-2"}, "give either"},
      {{"--levels", "5-2"}, "runs backwards"},
      {{"--levels", "1-20000"}, "more than 10000 levels"},
      {{"--levels", "1,,2"}, "--levels takes a whole number"},
      {{"--level", "1", "--runs", "5"}, "go with --levels"},
      {{"--levels", "1", "--record", "r"}, "go with a single --level"},
      {{"--level", "1", "--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--level", "1", "--snapshot", "x.png"}, "STEP:FILE.png"},
      {{"--level", "1", "--snapshot", "-3:x.png"}, "--snapshot takes a whole number"},
      {{"--levels", "1", "--worker", "4/4"}, "--worker takes a whole number from 0 to 3"},
      {{"--level", "1", "--frobnicate"}, "unknown option"},
      {{"--level"}, "--level needs a value"},
  };
  for (const auto& [args, message] : cases) {
    try {
      ParseBattleOptions(args);
      // Reached only if the parser accepted the line. It records a failure and lets the remaining
      // cases run, whereas an exception other than UsageError would leave the loop and end the
      // test.
      ADD_FAILURE() << "accepted: " << message;
    } catch (const client::UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
