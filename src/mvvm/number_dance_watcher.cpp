/*
 * OnModelChanged plans the steps from the number shown now, so a change in mid-count continues
 * from there; Update then takes them. The first value is shown at once.
 */
#include "mvvm/number_dance_watcher.h"

#include <algorithm>
#include <string>

#include "platform/engine/app.h"

namespace Halvern::MVVM {

void NumberDanceWatcher::OnModelChanged(int value) {
  targetValue_ = value;
  if (initiate_) {
    currValue_ = value;
    initiate_ = false;
    Show();
    return;
  }
  // In 64 bits: the distance between two 32-bit values may not fit in 32.
  const std::int64_t d = static_cast<std::int64_t>(value) - currValue_;
  const std::int64_t steps = std::max<std::int64_t>(0, std::min<std::int64_t>(d < 0 ? -d : d, MaxFadeCount));
  // From 0 to 95 in 10 steps the increment is 9: nine steps reach 81, and the tenth jumps to 95,
  // absorbing the division's remainder.
  increment_ = steps == 0 ? 0 : static_cast<std::int32_t>(d / steps);
  updateCount_ = static_cast<std::int32_t>(steps);
}

void NumberDanceWatcher::Update() {
  if (currValue_ == targetValue_) return;
  const float now = engine::App::RealTime();
  if (FPS > 0 && now - updateTime_ < 1.0f / static_cast<float>(FPS)) return;
  updateTime_ = now;
  --updateCount_;
  currValue_ = updateCount_ <= 0 ? targetValue_ : static_cast<std::int32_t>(static_cast<std::int64_t>(currValue_) + increment_);
  Show();
}

void NumberDanceWatcher::Show() {
  if (Target) Target->text = std::to_string(currValue_);
}

}  // namespace Halvern::MVVM
