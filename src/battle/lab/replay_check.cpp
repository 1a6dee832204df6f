/*
 * Plays a recorded battle again on a new HeadlessBattle and finds where it parts from the record.
 * CheckReplay feeds the inputs between steps, compares digests as it goes, and at the end compares
 * the summary built by OutcomeOf.
 */
#include "battle/lab/replay_check.h"

#include <exception>
#include <limits>

#include "battle/lab/headless_battle.h"

// Reads the battle as it stands now, so call it after the last step and the last input; a later
// input could leave the digest out of date.
ReplayOutcome OutcomeOf(const HeadlessBattle& battle) {
  ReplayOutcome outcome;
  outcome.result = battle.Result();
  outcome.steps = battle.Steps();
  outcome.waves = battle.Tally().wavesStarted;
  outcome.kills = battle.Tally().kills;
  outcome.gold = battle.Tally().gold.ToString();
  outcome.digest = battle.StateDigest();
  return outcome;
}

ReplayCheck CheckReplay(const ReplayFile& replay, const std::string& tablesDigest) {
  ReplayCheck check;
  check.tablesMatch = replay.tablesDigest == tablesDigest;
  const std::int64_t steps = replay.outcome ? replay.outcome->steps : static_cast<std::int64_t>(replay.stepDigests.size());
  BattleInfo setup = replay.setup;
  setup.mapId = replay.level;
  setup.battleMode = replay.mode;
  // The file holds 64 bits and the set-up 32. Without this check a seed of 4294967296 would be cut
  // to 0 and play another battle.
  if (replay.seed > std::numeric_limits<std::uint32_t>::max()) {
    check.error = "the seed " + std::to_string(replay.seed) + " is out of range";
    return check;
  }
  setup.seed = static_cast<std::uint32_t>(replay.seed);
  try {
    HeadlessBattle battle(setup);
    std::size_t next = 0;
    while (battle.Steps() < steps) {
      // An input recorded at step 0 goes in before the first Step. Matching by equality relies on
      // inputs sorted by step, which ReplayFile::Read enforces.
      for (; next < replay.inputs.size() && replay.inputs[next].step == battle.Steps(); ++next) {
        battle.Input(replay.inputs[next].op, replay.inputs[next].args);
      }
      battle.Step();
      const auto index = static_cast<std::size_t>(battle.Steps() - 1);
      if (!check.firstDifferentStep && index < replay.stepDigests.size() && replay.stepDigests[index] != battle.StepDigests()[index]) {
        check.firstDifferentStep = battle.Steps();
      }
    }
    // Inputs after the last step are applied too: they belong to the battle as it ended.
    for (; next < replay.inputs.size(); ++next) {
      if (replay.inputs[next].step > battle.Steps()) break;
      battle.Input(replay.inputs[next].op, replay.inputs[next].args);
    }
    // Inputs left over lie beyond the end: one at step 12 of a 10-step replay is reported as step
    // 13.
    if (next < replay.inputs.size() && !check.firstDifferentStep) check.firstDifferentStep = replay.inputs[next].step + 1;
    check.replayed = OutcomeOf(battle);
    check.outcomeMatches = replay.outcome && *replay.outcome == check.replayed;
    // The steps agreed but the ending did not, or no outcome was recorded; the last step is named.
    if (!check.firstDifferentStep && !check.outcomeMatches) check.firstDifferentStep = battle.Steps();
  } catch (const std::exception& e) {
    check.error = e.what();
  }
  return check;
}
