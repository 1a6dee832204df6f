/*
 * Turns level summaries into one canvas on which two scales share the same rows, win rate read on
 * the left and mean waves on the right. Guides and labels go down first, then the bars, then the
 * line with its dots, so the later marks lie on top. The caller owns the canvas returned.
 */
#include "battle/lab/balance_chart.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr picture::Rgba kAxis{60, 60, 60, 255};
constexpr picture::Rgba kGuide{0, 0, 0, 30};
constexpr picture::Rgba kText{30, 30, 30, 255};

}  // namespace

std::unique_ptr<picture::Canvas> DrawBalanceChart(const std::vector<LevelSummary>& levels) {
  if (levels.empty()) throw std::invalid_argument("a balance chart needs at least one level");
  using L = BalanceChartLayout;
  const int width = L::Width(levels.size());
  auto canvas = std::make_unique<picture::Canvas>(width, L::kHeight);
  // Starts at 1, so levels whose means are all 0 still leave a usable divisor for the line.
  double mostWaves = 1;
  for (const LevelSummary& s : levels) mostWaves = std::max(mostWaves, s.meanWaves);

  canvas->Text(8, 22, 14, "win rate (bars, left) and mean waves reached (line, right) per level", kText);
  // Steps of 5 give guides at 0, 50 and 100 %; with a top mean of 12 the right labels read 0.0,
  // 6.0 and 12.0.
  for (int tenth = 0; tenth <= 10; tenth += 5) {
    const double row = L::Row(tenth / 10.0);
    canvas->FillRect(L::kLeft, row, width - L::kLeft - L::kRightMargin, 1, kGuide);
    canvas->Text(6, row + 4, 11, std::to_string(tenth * 10) + " %", kText);
    char waves[32];
    std::snprintf(waves, sizeof waves, "%.1f", mostWaves * tenth / 10.0);
    canvas->Text(width - L::kRightMargin + 6, row + 4, 11, waves, kWaveLine);
  }
  std::vector<picture::Point> line;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelSummary& s = levels[i];
    // The first slot starts at 50, so its bar runs from 62 to 86; a win rate of 0.25 puts the top
    // at 320 - 0.25 * 280 = 250.
    const double left = L::SlotLeft(i) + L::kLevelWidth / 4.0;
    const double top = L::Row(s.WinRate());
    canvas->FillRect(left, top, L::kLevelWidth / 2.0, L::kPlotBottom - top, kWinBar);
    line.push_back({L::SlotLeft(i) + L::kLevelWidth / 2.0, L::Row(s.meanWaves / mostWaves)});
    canvas->Text(L::SlotLeft(i) + 10, L::kPlotBottom + 18, 11, std::to_string(s.level), kText);
  }
  canvas->Polyline(line, 2, kWaveLine);
  for (const picture::Point& p : line) canvas->FillCircle(p, 4, kWaveLine);
  canvas->FillRect(L::kLeft, L::kPlotBottom, width - L::kLeft - L::kRightMargin, 1, kAxis);
  return canvas;
}
