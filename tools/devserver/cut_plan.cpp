#include "devserver/cut_plan.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace devserver {

CutPlan::CutPlan(std::uint32_t count, std::uint64_t span, std::uint64_t minGap, std::uint32_t seed) {
  if (count == 0) return;
  if (span / count < minGap) throw std::invalid_argument("CutPlan: the span is too short for the cuts");
  // Uniform points in the span less the gaps, sorted; adding i gaps to the i-th keeps them apart.
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::uint64_t> position(1, span - count * minGap + 1);
  points_.resize(count);
  for (auto& point : points_) point = position(random);
  std::sort(points_.begin(), points_.end());
  for (std::size_t i = 0; i < points_.size(); ++i) points_[i] += i * minGap;
}

}  // namespace devserver
