// The wave spawner: it turns the enemy group of a wave into releases on its own timer, which
// advances only on steps where the battle runs unpaused, releases the monsters in turn onto the
// map's paths and counts the monsters still to come, which the battle's win test reads.
//
// A wave outside 1-10, a level without a group for the wave, or a group the tables lack
// schedules nothing (logged). A release with no path installed is logged and dropped, but still
// counted down so that the wave can end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"
#include "core/list.h"

class Battle;
struct BattleInfo;
class Map;
class MapPath;

class SpawnMgr : public std::enable_shared_from_this<SpawnMgr> {
 public:
  explicit SpawnMgr(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  // The bonus monsters that may replace a monster flagged Rainbow, with equal chance.
  static constexpr std::int32_t kRainbowMonsterA = 56;
  static constexpr std::int32_t kRainbowMonsterB = 57;
  // Seconds until the next bonus monster may appear after one did.
  static constexpr std::int32_t kRainbowCooldown = 3600;

  std::weak_ptr<Battle> battle;
  // The battle's map, taken at each wave start.
  std::shared_ptr<Map> map;
  // Pending releases of the current wave.
  std::shared_ptr<BattleTimer> spawnTimer = std::make_shared<BattleTimer>();
  // Monsters released so far in this battle; picks the next monster's path.
  std::int32_t pathIndex = 0;
  // The map's paths in map order, built at the first release after a wave start.
  std::optional<core::List<std::shared_ptr<MapPath>>> paths;
  // Monsters of the current wave not yet released; the battle's win test reads it.
  std::int32_t leftMonsterCount = 0;
  std::int32_t curWave = 0;

  bool IsSpawnAllMonster() const { return leftMonsterCount <= 0; }

  // Schedules wave 1-10 of the map's level on a new timer; releases of an earlier wave that are
  // still pending are dropped.
  void SpawnWave(std::int32_t wave);
  // The bonus-monster clock: the record's serverTime plus the whole seconds of real time since
  // the application started.
  static std::int32_t Now(const BattleInfo& battleInfo);

  // Advances spawnTimer by one tick; the releases happen inside.
  void Update() { RequireMember(spawnTimer, "SpawnMgr.spawnTimer").Update(); }

 private:
  void SpawnGroup(const TimerUserData& param);
  void SpawnMonster(const TimerUserData& userData);
  std::shared_ptr<MapPath> GetMapPath();
  bool CheckRainbow() const;
  std::int32_t TrySpawnRainbow(std::int32_t monsterId);
};
