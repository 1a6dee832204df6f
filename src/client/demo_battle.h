// The demo battle: the main script's battle player (content Lua/Shared/battle_player.lua) plays
// the first campaign levels headless through BattleAgent, over frames of the per-frame hub.
// This starts it through the main script's PlayBattles and follows the state the script keeps
// in main.battles, until every level is won, lost or unfinished, the script reports an error,
// or the frame limit passes.
//
// Main thread; Poll once per frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

// One level as the player left it.
struct LevelReport {
  std::int64_t levelId = 0;
  std::int64_t waves = 0;   // waves started
  std::int64_t kills = 0;   // KillEnemy calls
  std::int64_t gold = 0;    // gold the AddGold and AddGoldInt calls brought
  std::string result;       // "won", "lost" or "unfinished"
  std::int64_t steps = 0;   // battle steps of 0.1 s
  std::int64_t towers = 0;  // towers built
  std::int64_t levelUps = 0;
  // Damage per tower type, in tower-type order, as decimal text.
  std::vector<std::pair<std::int64_t, std::string>> damage;
};

struct BattleReport {
  std::vector<LevelReport> levels;
  std::string error;  // why the battle failed, or empty
};

class DemoBattle {
 public:
  // Frames after which an unfinished demo battle fails.
  static constexpr std::int64_t kFrameLimit = 20000;

  // Calls the main script's PlayBattles. Throws BootError when the script has none.
  DemoBattle();
  DemoBattle(const DemoBattle&) = delete;
  DemoBattle& operator=(const DemoBattle&) = delete;

  // Once per frame: reads the script's state and watches the limit.
  void Poll();
  bool Finished() const { return finished_; }
  const BattleReport& Report() const { return report_; }

 private:
  BattleReport report_;
  std::int64_t frames_ = 0;
  bool finished_ = false;
};

}  // namespace client
