// Balance-run results: the worker's line read back, CSV rows that repeat for the same seed,
// per-level summaries and the chart's bars where the win rates put them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "battle/lab/balance_chart.h"
#include "battle/lab/battle_run_result.h"

namespace {

BattleRunResult Result(std::int32_t level, std::int32_t run, const char* result, std::int32_t waves) {
  BattleRunResult r;
  r.level = level;
  r.run = run;
  r.seed = 1000u + static_cast<std::uint64_t>(run);
  r.result = result;
  r.waves = waves;
  r.gold = "12345678901234567890";
  r.steps = 600;
  r.simSeconds = 60;
  return r;
}

TEST(BalanceTest, ResultLinesAndCsvRows) {
  BattleRunResult r = Result(2, 7, "error", 3);
  r.error = "tower 4, \"Archer\": no level row";
  r.wallSeconds = 0.25;
  const BattleRunResult back = BattleRunResult::FromJsonLine(r.ToJsonLine());
  EXPECT_EQ(back.ToJsonLine(), r.ToJsonLine());
  EXPECT_EQ(back.error, r.error);
  EXPECT_EQ(r.ToCsvRow(false), "2,7,1007,error,3,0,12345678901234567890,0,0,0,600,60.000,,\"tower 4, \"\"Archer\"\": no level row\"");
  EXPECT_NE(r.ToCsvRow(true).find(",0.250,"), std::string::npos);
  EXPECT_THROW(BattleRunResult::FromJsonLine("{\"level\": 1}"), std::invalid_argument);
  EXPECT_THROW(BattleRunResult::FromJsonLine("progress 50%"), std::invalid_argument);
}

TEST(BalanceTest, SummariesAndChart) {
  const std::vector<BattleRunResult> results{Result(3, 0, "won", 10), Result(1, 0, "lost", 2), Result(1, 1, "won", 10),
                                             Result(3, 1, "won", 10), Result(1, 2, "lost", 3), Result(1, 3, "error", 0)};
  const std::vector<LevelSummary> levels = SummariseByLevel(results);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].level, 1);
  EXPECT_EQ(levels[0].runs, 4);
  EXPECT_DOUBLE_EQ(levels[0].WinRate(), 0.25);
  EXPECT_DOUBLE_EQ(levels[0].meanWaves, 3.75);
  EXPECT_EQ(levels[0].errors, 1);
  EXPECT_DOUBLE_EQ(levels[1].WinRate(), 1.0);

  const auto chart = DrawBalanceChart(levels);
  using L = BalanceChartLayout;
  EXPECT_EQ(chart->Width(), L::Width(2));
  EXPECT_EQ(chart->Height(), L::kHeight);
  const int middle0 = L::SlotLeft(0) + L::kLevelWidth / 2 - 6;  // inside the bar, beside the wave dot
  const int middle1 = L::SlotLeft(1) + L::kLevelWidth / 2 - 6;
  // Level 1 wins a quarter of its runs: bar up to a quarter of the scale, not above.
  EXPECT_EQ(chart->PixelAt(middle0, static_cast<int>(L::Row(0.2))), kWinBar);
  EXPECT_NE(chart->PixelAt(middle0, static_cast<int>(L::Row(0.3))), kWinBar);
  // Level 3 wins every run.
  EXPECT_EQ(chart->PixelAt(middle1, static_cast<int>(L::Row(0.6))), kWinBar);
  EXPECT_THROW(DrawBalanceChart({}), std::invalid_argument);
}

}  // namespace
