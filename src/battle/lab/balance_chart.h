// The chart of a balance run: per level a bar of its win rate (left scale, 0 to 100 %) and a
// dot of the mean waves reached (right scale, 0 to the most waves of any level), joined by a line.
#pragma once

#include <memory>
#include <vector>

#include "battle/lab/battle_run_result.h"
#include "picture/canvas.h"

struct BalanceChartLayout {
  static constexpr int kHeight = 360;
  static constexpr int kPlotTop = 40;
  static constexpr int kPlotBottom = 320;  // the zero line
  static constexpr int kLeft = 50;
  static constexpr int kRightMargin = 50;
  static constexpr int kLevelWidth = 48;

  static int Width(std::size_t levels) { return kLeft + static_cast<int>(levels) * kLevelWidth + kRightMargin; }
  // The left edge of a level's slot; its bar spans the middle half.
  static int SlotLeft(std::size_t index) { return kLeft + static_cast<int>(index) * kLevelWidth; }
  // The pixel row of a fraction of the scale (0 at the bottom, 1 at the top).
  static double Row(double fraction) { return kPlotBottom - fraction * (kPlotBottom - kPlotTop); }
};

inline constexpr picture::Rgba kWinBar{80, 160, 90, 255};
inline constexpr picture::Rgba kWaveLine{40, 80, 200, 255};

// Throws std::invalid_argument for no levels at all.
std::unique_ptr<picture::Canvas> DrawBalanceChart(const std::vector<LevelSummary>& levels);
