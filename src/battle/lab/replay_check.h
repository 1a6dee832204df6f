// Plays a replay again without its player and compares: after every step the state digest
// with the recorded one, at the end the outcome and the full digest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "battle/lab/replay_file.h"

struct ReplayCheck {
  bool tablesMatch = true;
  // The first step (1 for the first) whose digest differs from the recorded one.
  std::optional<std::int64_t> firstDifferentStep;
  bool outcomeMatches = false;
  ReplayOutcome replayed;
  // A replay input the battle refused, or empty.
  std::string error;

  bool Matches() const { return tablesMatch && !firstDifferentStep && outcomeMatches && error.empty(); }
};

// Fills an outcome from a battle played to its end.
class HeadlessBattle;
ReplayOutcome OutcomeOf(const HeadlessBattle& battle);

// The replay's inputs are applied at their steps; the battle runs as many steps as recorded
// (the outcome's steps, else the recorded digests). tablesDigest is that of the tables loaded.
ReplayCheck CheckReplay(const ReplayFile& replay, const std::string& tablesDigest);
