// The wave spawner: it releases the monsters of a wave on its own timer, which advances only on
// steps where the battle runs unpaused, and counts the monsters still to come.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"

class Battle;

class SpawnMgr {
 public:
  explicit SpawnMgr(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  std::weak_ptr<Battle> battle;
  // Pending releases of the current wave.
  std::shared_ptr<BattleTimer> spawnTimer = std::make_shared<BattleTimer>();
  // Monsters released so far in this battle; picks the next monster's path.
  std::int32_t pathIndex = 0;
  // Monsters of the current wave not yet released; the battle's win test reads it.
  std::int32_t leftMonsterCount = 0;
  std::int32_t curWave = 0;

  bool IsSpawnAllMonster() const { return leftMonsterCount == 0; }

  // Advances spawnTimer by one tick; the releases happen inside.
  void Update() { RequireMember(spawnTimer, "SpawnMgr.spawnTimer").Update(); }
};
