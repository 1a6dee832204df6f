/*
 * Turns a wave number into timed monster releases. SpawnWave looks up the wave's enemy group and
 * puts one timer entry per troop on a new timer; when an entry fires, SpawnGroup releases the
 * troop's first monster and schedules the rest. Each release ends in SpawnMonster, which takes a
 * path in rotation and may swap in a bonus monster. SpawnWave has to come first, because it sets
 * the map, timer and path list that the later steps read.
 */
#include "battle/spawn_mgr.h"

#include <any>
#include <cmath>
#include <limits>

#include "battle/actions.h"
#include "battle/base/battle_info.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_random.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "core/saturate.h"
#include "platform/engine/app.h"
#include "platform/engine/vector2.h"
#include "table/config.h"

namespace {

constexpr std::int32_t kMaxWave = 10;

const Config* Tables() { return Config::Instance().get(); }

}  // namespace

// With serverTime 1000 and 12.9 seconds of real time this gives 1012. The sum is made in 64 bits
// so that it saturates instead of overflowing.
std::int32_t SpawnMgr::Now(const BattleInfo& battleInfo) {
  const auto seconds = core::SaturatingCast<std::int64_t>(std::floor(engine::App::RealTime()));
  return core::SaturatingCast<std::int32_t>(static_cast<std::int64_t>(battleInfo.serverTime) + seconds);
}

// The timer, paths and map are replaced before the checks, so even a rejected wave drops the
// pending releases of the one before.
void SpawnMgr::SpawnWave(std::int32_t wave) {
  auto owner = LockBattle(battle);
  spawnTimer = std::make_shared<BattleTimer>();
  paths.reset();
  map = owner->map;
  if (wave < 1 || wave > kMaxWave) {
    BattleLog::LogError("SpawnWave: wave", wave, "is outside 1 to 10, nothing is released");
    return;
  }
  const Map& level = RequireMember(map, "SpawnMgr.map");
  const auto slot = static_cast<std::size_t>(wave - 1);
  if (slot >= level.MapLevels().Count()) {
    BattleLog::LogError("SpawnWave: the level has no enemy group for wave", wave);
    return;
  }
  const Config* config = Tables();
  const std::int32_t groupId = level.MapLevels()[slot];
  const std::shared_ptr<EnemyGroupDefine> group = config ? config->GetEnemyGroupById(groupId) : nullptr;
  if (!group) {
    BattleLog::LogError("SpawnWave: enemy group", groupId, "of wave", wave, "is missing");
    return;
  }

  curWave = wave;
  leftMonsterCount = 0;
  // Weak, because this object owns the timer that keeps the callbacks; a shared pointer in them
  // would form a cycle.
  std::weak_ptr<SpawnMgr> self = weak_from_this();
  for (const auto& troop : group->troopList) {
    // Entries 0 to 3 are read below: monster id, base count, start delay and the interval in
    // tenths.
    if (troop.Count() < 4) {
      BattleLog::LogError("SpawnWave: enemy group", groupId, "has a troop of", troop.Count(), "numbers, 4 needed");
      continue;
    }
    // The count is computed in single precision, as the tables' factor is.
    const float scaled = std::ceil(level.EnemyNumber() * static_cast<float>(troop[1]));
    // A factor of 1.5 on a base count of 3 gives 4.5, rounded up to 5 monsters.
    const auto count = core::SaturatingCast<std::int32_t>(scaled);
    leftMonsterCount = core::SaturatingCast<std::int32_t>(static_cast<std::int64_t>(leftMonsterCount) + count);
    const float interval = static_cast<float>(troop[3]) / 10.0f;
    spawnTimer->TimeOut(
        static_cast<float>(troop[2]),
        [self](const TimerUserData& param) {
          if (auto spawner = self.lock()) spawner->SpawnGroup(param);
        },
        TimerUserData{troop[0], count, interval});
  }
}

// The three casts must match the exact types and order SpawnWave packed, or any_cast throws. A
// count of 3 with interval 1.5 releases at 0, 1.5 and 3 after the troop's start.
void SpawnMgr::SpawnGroup(const TimerUserData& param) {
  const auto monsterId = std::any_cast<std::int32_t>(param.at(0));
  const auto count = std::any_cast<std::int32_t>(param.at(1));
  const auto interval = std::any_cast<float>(param.at(2));
  // Every later monster is timed from the troop's start, not chained after the one before.
  BattleTimer& timer = *spawnTimer;
  std::weak_ptr<SpawnMgr> self = weak_from_this();
  for (std::int32_t k = 1; k < count; ++k) {
    timer.TimeOut(
        interval * static_cast<float>(k),
        [self](const TimerUserData& userData) {
          if (auto spawner = self.lock()) spawner->SpawnMonster(userData);
        },
        TimerUserData{monsterId});
  }
  SpawnMonster(TimerUserData{monsterId});
}

void SpawnMgr::SpawnMonster(const TimerUserData& userData) {
  auto owner = LockBattle(battle);
  std::int32_t monsterId = std::any_cast<std::int32_t>(userData.at(0));
  const std::shared_ptr<MapPath> path = GetMapPath();
  // Counted down even when dropped, so that the wave can end.
  --leftMonsterCount;
  if (!path || path->path.Empty()) {
    BattleLog::LogError("SpawnMonster: no monster path is installed, monster", monsterId, "is dropped");
    return;
  }
  const GridPos first = path->path[0];
  const engine::Vector2 position(static_cast<float>(first.x), static_cast<float>(first.y));
  // Done after the path check, so a dropped monster never starts the bonus cooldown.
  if (owner->battleInfo.rainbow) monsterId = TrySpawnRainbow(monsterId);
  owner->UnitActions().SpawnMonster(monsterId, position, path);
}

// Hands out the paths in rotation: with three paths, indices 0, 1, 2, 3 give slots 0, 1, 2, 0. The
// list, even an empty one, is kept until SpawnWave resets it.
std::shared_ptr<MapPath> SpawnMgr::GetMapPath() {
  if (!paths) {
    paths.emplace();
    if (map) {
      for (const auto& [start, path] : map->paths) paths->Add(path);
    }
  }
  if (paths->Empty()) return nullptr;
  const auto count = static_cast<std::int64_t>(paths->Count());
  // The second remainder keeps a negative index in range: -1 with three paths gives slot 2.
  const auto slot = static_cast<std::size_t>(((static_cast<std::int64_t>(pathIndex) % count) + count) % count);
  pathIndex = pathIndex == std::numeric_limits<std::int32_t>::max() ? 0 : pathIndex + 1;
  return (*paths)[slot];
}

bool SpawnMgr::CheckRainbow() const {
  auto owner = LockBattle(battle);
  const std::shared_ptr<Rainbow>& rainbow = owner->battleInfo.rainbow;
  return rainbow && rainbow->unlocked && Now(owner->battleInfo) >= rainbow->nextTime;
}

// The random draw and the cooldown restart happen only when a flagged monster is really replaced.
std::int32_t SpawnMgr::TrySpawnRainbow(std::int32_t monsterId) {
  if (!CheckRainbow()) return monsterId;
  const Config* config = Tables();
  const std::shared_ptr<MonsterDefine> monster = config ? config->GetMonsterById(monsterId) : nullptr;
  if (!monster || !monster->Rainbow) return monsterId;
  auto owner = LockBattle(battle);
  const std::int32_t bonus = owner->Random().Range(0, 2) == 0 ? kRainbowMonsterA : kRainbowMonsterB;
  owner->battleInfo.rainbow->nextTime = core::SaturatingCast<std::int32_t>(
      static_cast<std::int64_t>(Now(owner->battleInfo)) + kRainbowCooldown);
  return bonus;
}
