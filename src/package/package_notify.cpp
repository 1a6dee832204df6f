/*
 * Keeps the boot progress and raises its event on every set, even when the value is unchanged.
 */
#include "package/package_notify.h"

#include <limits>

namespace Halvern {

void PackageNotify::SetProgress(std::int32_t progress) {
  progress_ = progress;
  OnProgressChanged.Raise(progress);
}

void PackageNotify::AddProgress(std::int32_t amount) {
  // Added in 64 bits so that overflow can be seen: 2147483600 + 100 is stored as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(progress_) + amount;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  SetProgress(static_cast<std::int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum));
}

}  // namespace Halvern
