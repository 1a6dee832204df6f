// The boot screen's hub: the extractor and the updater report the content version, status texts
// (with an error flag) and the boot progress here; the launcher listens. Progress has no upper
// bound of its own: each phase adds to it (extraction 100, update 100) and the screen clamps it.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/event.h"

namespace Halvern {

class PackageNotify {
 public:
  PackageNotify() = delete;

  static inline core::Event<std::string> OnVersionChanged;
  static inline core::Event<std::string, bool> OnTipsChanged;
  static inline core::Event<std::int32_t> OnProgressChanged;

  static void ChangeVersion(const std::string& version) { OnVersionChanged.Raise(version); }
  static void ChangeTips(const std::string& tips, bool isError) { OnTipsChanged.Raise(tips, isError); }

  static std::int32_t Progress() { return progress_; }
  // Stores the value, then tells the OnProgressChanged subscribers.
  static void SetProgress(std::int32_t progress);
  // Progress + amount, saturating instead of overflowing (scripts may set any value).
  static void AddProgress(std::int32_t amount);

 private:
  static inline std::int32_t progress_ = 0;
};

}  // namespace Halvern
