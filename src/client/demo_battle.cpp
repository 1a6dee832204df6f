/*
 * Starts the battles in the constructor and then only watches: each Poll reads the script's state
 * afresh until an error, the end or the frame limit sets finished_, after which the report stays
 * as it is.
 */
#include "client/demo_battle.h"

#include <exception>

#include "app/log.h"
#include "client/main_script.h"

namespace client {

using Halvern::Log;

DemoBattle::DemoBattle() {
  CallMainScript("PlayBattles");
  Log::Info("Demo battle: the main script's player has started");
}

void DemoBattle::Poll() {
  if (finished_) return;
  ++frames_;
  std::optional<ScriptBattles> state;
  try {
    state = ReadScriptBattles();
  } catch (const std::exception& e) {
    report_.error = std::string("the battle state cannot be read: ") + e.what();
    finished_ = true;
    return;
  }
  if (!state) {
    report_.error = "the main script keeps no battle state (main.battles)";
    finished_ = true;
    return;
  }
  // Taken over before the checks below, so a report that ends in an error still holds the levels
  // played so far.
  report_.levels = state->levels;
  if (!state->error.empty()) {
    report_.error = state->error;
    finished_ = true;
  } else if (state->done) {
    for (const LevelReport& level : report_.levels) {
      Log::Info("Demo battle level", level.levelId, level.result, "after", level.waves, "waves,", level.kills,
                "kills,", level.gold, "gold");
    }
    finished_ = true;
  } else if (frames_ >= kFrameLimit) {
    // This branch comes last, so battles that end exactly on frame 20000 still count as done.
    report_.error = "the battles did not end within " + std::to_string(kFrameLimit) + " frames";
    finished_ = true;
  }
}

}  // namespace client
