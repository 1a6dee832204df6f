// The command line of ravelmoor battle: one level played once, or balance runs over many levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/base/battle_mode.h"

namespace client {

struct SnapshotRequest {
  std::int64_t step = 0;
  std::string file;
};

struct BattleOptions {
  std::vector<std::int32_t> levels;  // in the order given, without repeats
  bool balance = false;              // --levels: balance runs
  BattleMode mode = BattleMode::Pve;
  std::string player;                // empty: the demo player
  std::uint32_t seed = 1;            // run r of a balance run plays with seed + r
  std::int32_t runs = 1;
  std::int32_t jobs = 0;             // 0: every core
  std::string csv;
  std::string record;
  bool json = false;
  std::vector<SnapshotRequest> snapshots;
  std::int64_t snapshotsEvery = 0;
  std::string snapshotsFolder;
  std::string bundle;
  bool verbose = false;
  bool help = false;
  // Worker processes of a balance run: this worker's share (index of count) of the runs.
  std::int32_t workerIndex = -1;
  std::int32_t workerCount = 0;
};

// Throws UsageError for unknown options and bad values.
BattleOptions ParseBattleOptions(const std::vector<std::string>& args);
// "1-10", "3", "1,4,7-9": level ids, in order, without repeats. Throws UsageError.
std::vector<std::int32_t> ParseLevelList(const std::string& text);
// "pve" or "challenge". Throws UsageError.
BattleMode ParseBattleMode(const std::string& text);

const char* BattleUsage();

}  // namespace client
