// A replay: everything that went into one battle, so that it can be played again without the
// player and checked. JSON lines, one object per line:
//   1. the header: {"replay": 1, "level", "mode", "seed", "tables", "setup"}
//   2. one line per input: {"step", "op", "args"}, steps never decreasing
//   3. the state digest after every step, in lines {"digests_from", "digests"} of 8 hex digits each
//   4. at most one outcome, last: {"outcome": {"result", "steps", "waves", "kills", "gold", "digest"}}
// The format is described for users in docs/lab.md.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/base/battle_info.h"

// A replay text that cannot be read: the message names the line and what is wrong with it.
class ReplayFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One input given to the battle: the step before which it was queued, the operation's name and
// its whole-number arguments.
struct ReplayInput {
  std::int64_t step = 0;
  std::string op;
  std::vector<std::int64_t> args;

  bool operator==(const ReplayInput&) const = default;
};

struct ReplayOutcome {
  std::string result;  // "won", "lost" or "unfinished"
  std::int64_t steps = 0;
  std::int32_t waves = 0;
  std::int64_t kills = 0;
  std::string gold;    // a big integer in decimal
  std::string digest;  // of the battle state after the last step, in hex

  bool operator==(const ReplayOutcome&) const = default;
};

// A copy of a set-up record that shares nothing with it (the record's lists hold shared
// objects that a running battle changes in place).
BattleInfo CopySetup(const BattleInfo& info);

struct ReplayFile {
  static constexpr std::int32_t kVersion = 1;
  // Bounds on what a replay may hold, far beyond any battle.
  static constexpr std::size_t kMaxInputs = 1'000'000;
  static constexpr std::size_t kMaxArgs = 256;
  static constexpr std::size_t kMaxOpName = 64;
  static constexpr std::size_t kMaxListItems = 10'000;
  static constexpr std::size_t kMaxSteps = 10'000'000;
  static constexpr std::size_t kDigestsPerLine = 500;

  std::int32_t level = 0;
  BattleMode mode = BattleMode::Pve;
  std::uint64_t seed = 0;
  std::string tablesDigest;  // of the table file the battle was played with, in hex
  BattleInfo setup;          // uiPanel is not recorded
  std::vector<ReplayInput> inputs;
  // A short digest of the battle state after each step, step 1 first: where two plays of the
  // same inputs part.
  std::vector<std::uint32_t> stepDigests;
  std::optional<ReplayOutcome> outcome;

  std::string Write() const;
  // Throws ReplayFormatError for a text that is not a replay of this version.
  static ReplayFile Read(std::string_view text);
};
