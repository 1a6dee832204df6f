// Where the dev server cuts connections: a fixed number of random positions in the stream
// traffic (bytes received and sent, all sessions together), chosen once from a seed and kept
// a minimum gap apart so that every position makes a cut of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devserver {

class CutPlan {
 public:
  CutPlan() = default;
  // count positions in [0, span), at least minGap apart; span must be at least count * minGap.
  CutPlan(std::uint32_t count, std::uint64_t span, std::uint64_t minGap, std::uint32_t seed);

  // Whether the traffic so far has reached the next position.
  bool Due(std::uint64_t traffic) const { return next_ < points_.size() && traffic >= points_[next_]; }
  // The cut at the current position was made.
  void Advance() { ++next_; }
  std::size_t Made() const { return next_; }
  const std::vector<std::uint64_t>& Points() const { return points_; }

 private:
  std::vector<std::uint64_t> points_;
  std::size_t next_ = 0;
};

}  // namespace devserver
