// A short demo battle run natively on the headless engine, on the first level of the tables:
// three towers of the first tower types are built through the battle's command queue on free
// cells of the level's map; half a second in (on the battle's own timer wheel) one is moved and
// one sold; at 0.8 s the monster paths are searched around the towers and the wave starts. What happens then is the battle's own doing — its spawner
// releases what it has and its win test decides — and the report says what it saw.
//
// Main thread. The battle steps in its BattleUpdate component on a scene object of the active
// scene, so it goes with that scene (or with this object, whichever goes first); Finished() once
// the battle is over or past its step limit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/base/grid_pos.h"
#include "battle/battle_update.h"
#include "platform/engine/ref.h"

class Battle;

namespace client {

struct BattleReport {
  std::int32_t levelId = 0;
  std::string mapName;
  std::vector<std::int32_t> towerTypes;  // the towers built, by type
  std::size_t towersBuilt = 0;     // towers standing after the build commands
  bool moved = false;              // the moved tower stands on its new cell
  bool sold = false;               // the sold tower has left the battle
  std::size_t towersLeft = 0;      // towers standing at the end
  std::vector<std::size_t> pathCells;  // cells of each monster path, searched when the wave starts
  std::int32_t monstersSpawned = 0;  // MonsterSpawned events
  std::int32_t kills = 0;            // KillEnemyEvent events
  std::optional<bool> win;           // GameOverEvent's argument, once raised
  std::int64_t steps = 0;            // battle steps run
  std::string error;                 // why the battle failed, or empty
};

class DemoBattle {
 public:
  // Battle steps after which an unfinished battle fails (20 s of battle time).
  static constexpr std::int64_t kStepLimit = 200;

  // Sets the battle up from the table registry and queues the builds. Throws BootError when the
  // tables lack a level, its map, three tower types or four free cells.
  DemoBattle();
  ~DemoBattle();
  DemoBattle(const DemoBattle&) = delete;
  DemoBattle& operator=(const DemoBattle&) = delete;

  // Once per frame, after the battle's own update: follows the battle and watches the limit.
  void Poll();
  bool Finished() const { return finished_; }
  const BattleReport& Report() const { return *report_; }

 private:
  void Fail(std::string why);

  std::shared_ptr<Battle> battle_;
  engine::Ref<BattleUpdate> driver_;
  std::vector<GridPos> cells_;  // free cells: three to build on, one to move to
  std::shared_ptr<BattleReport> report_;
  bool finished_ = false;
};

}  // namespace client
