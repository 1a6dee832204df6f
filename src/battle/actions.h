// The one place where units enter and leave the battle: monsters, towers, gods and swords with
// their scene objects, views and state machines, and their removal with the kill and gold
// events.
//
// Pool answers of none are survived: a monster whose model the pools cannot give is created
// without one (logged).
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/grid_pos.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/vector2.h"

class Battle;
class God;
class MapPath;
class Monster;
class Tower;
class Unit;

class Actions {
 public:
  explicit Actions(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  // Names of the pooled objects the actions take.
  static constexpr const char* kSwordPool = "sword1";
  static constexpr const char* kSwordEffect = "swordfx";

  std::weak_ptr<Battle> battle;

  // Creates a monster of that MonsterDefine id on the path at the plane position (world x, z):
  // its model comes from the pool of MonsterDefine.Model under the battle's pool root, on the
  // battle layer, with a UnitView linked both ways playing "run"; its machine starts walking;
  // it joins monsters and moveUnits and MonsterSpawned is raised. Throws (logged by the unit)
  // for a monster the tables lack.
  std::shared_ptr<Monster> SpawnMonster(std::int32_t monsterId, engine::Vector2 monsterPos,
                                        std::shared_ptr<MapPath> path);
  // Creates the tower on the scripts' scene object: the object and its children go to the
  // battle layer and under the battle's pool root at the cell, active, with a UnitView linked
  // both ways and a machine starting in Stand; the tower takes the cell as gridPos and is added
  // to the battle. towerType names the tower's TowerDefine record. Throws
  // std::invalid_argument for a missing scene object.
  std::shared_ptr<Tower> SpawnTower(std::int32_t towerId, std::int32_t towerType,
                                    engine::Ref<engine::SceneObject> go, GridPos position);
  // The same for a god, which then takes attack power, range, attack cooldown and skill levels
  // from the Attr component of the scene object; without one it keeps its defaults (logged).
  std::shared_ptr<God> SpawnGod(std::int32_t id, engine::Ref<engine::SceneObject> go, GridPos position);
  // A sword of the host tower, hidden for its first second, acting at once, removed after
  // duration seconds with the effect "swordfx". Null (logged) without a host, and a sword whose
  // duration is up before it would show stays hidden.
  std::shared_ptr<Unit> SpawnSword(std::shared_ptr<Tower> host, float attackRate, float duration);
  // Flags the unit dead; it leaves the battle's lists at the next step. Null is ignored.
  void DespawnUnit(const std::shared_ptr<Unit>& unit);
  // Flags the monster dead and returns its scene object to the pool. With addGold and gold
  // above 0: records where it died, raises KillEnemyEvent and AddGoldEvent (gold with the rune
  // gold bonus). Then raises its OnDead and spawns its death effect.
  void DespawnMonster(const std::shared_ptr<Monster>& monster, bool addGold);
};
