// What a launch did with the content packages: the extraction from the bundle, the update from
// the content server, and the boot progress values the hub reported meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package/package_updater.h"

namespace client {

struct ContentRecord {
  bool extracted = false;      // a full extraction ran (first start, new application, cut short)
  std::size_t packagesCopied = 0;
  std::string versionBefore;   // content version in force after the extraction
  std::optional<bool> updated;  // the update's result; none when offline or not reached
  Halvern::PackageUpdateStats update;
  std::string versionAfter;    // content version in force once the update ended
  std::vector<std::int32_t> progress;
};

}  // namespace client
