// One running battle. It owns the unit lists, the map, the wave spawner, the projectiles, a timer
// wheel in battle steps, the event hub towards the scripts, the battle-wide modifiers, the queue
// of commands from the scripts and the damage statistics, and is advanced in fixed steps of
// BattleDefine::FrameLen by its BattleUpdate.
//
// One step (Update), in this order: apply the queued commands; remember every movable's
// position as LastPos; advance the battle timer (timers fire also while paused or stopped);
// drop dead entries from moveUnits, monsters, towers, units and gods; on every third step order
// the monsters and measure the threat; run the win test; unless paused, update the living
// monsters, the working towers and gods and the other units, then (still unpaused and running)
// the spawner; advance the projectiles (also while paused).
//
// Members refer back to the battle weakly, so a battle is made with Create.
//
// The world and its members live in battle.cpp; the step in battle_step.cpp and the queued
// commands in battle_commands.cpp, which are the only parts that know the concrete unit types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/base/battle_info.h"
#include "battle/base/battle_record.h"
#include "battle/base/battle_state.h"
#include "battle/base/grid_pos.h"
#include "battle/battle_gone_error.h"
#include "core/dictionary.h"
#include "core/list.h"
#include "platform/engine/camera.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/vector3.h"

class Actions;
class BattleAnalytics;
class BattleEvent;
class BattleProperty;
class BattleRandom;
class BattleTimer;
class BulletMgr;
class Config;
class God;
class IMovable;
class Map;
class SpawnMgr;
class Tower;
class Unit;

class Battle : public std::enable_shared_from_this<Battle> {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // A battle in Stop with a copy of the record (its lists stay shared with the caller's) and
  // its members. uiPool becomes the child "Pool" of the record's uiPanel, made if missing;
  // uiCanvas the canvas of the scene object named "Canvas" (null without one).
  static std::shared_ptr<Battle> Create(BattleInfo battleInfo);
  Battle(Passkey, BattleInfo battleInfo);
  // Lets go of the units' state machines, whose states hold their units.
  ~Battle();
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // Live monsters, farthest walked first (ordered every third step).
  core::List<std::shared_ptr<Unit>> monsters;
  core::List<std::shared_ptr<Unit>> towers;
  core::List<std::shared_ptr<God>> gods;
  // Everything whose shown position is interpolated: monsters, projectiles, swords.
  core::List<std::shared_ptr<IMovable>> moveUnits;
  // Other simulated units created by skills.
  core::List<std::shared_ptr<Unit>> units;
  BattleInfo battleInfo;
  std::shared_ptr<SpawnMgr> spawnMgr;
  std::shared_ptr<Map> map;
  std::shared_ptr<Actions> actions;
  // Parent of every pooled battle object; set by the agent.
  engine::Ref<engine::Transform> poolRoot;
  std::shared_ptr<BattleEvent> battleEvent;
  std::shared_ptr<BulletMgr> bulletMgr;
  std::shared_ptr<BattleTimer> battleTimer;
  std::shared_ptr<BattleProperty> battleProperty;
  std::shared_ptr<BattleRecord> battleRecord;
  bool isPause = false;
  BattleState battleState = BattleState::Stop;
  std::shared_ptr<BattleAnalytics> battleAnalytics;
  // The one random source of the battle, seeded from battleInfo.seed.
  std::shared_ptr<BattleRandom> battleRandom;
  // Where the last monster that dropped gold died.
  engine::Vector3 lastMonsterDiePosition;
  // Parent of pooled interface objects over the battle (floating damage numbers).
  engine::Ref<engine::Transform> uiPool;
  // The camera that shows the battle: assigned by scripts, never by the battle itself.
  engine::Ref<engine::Camera> battleCamera;
  // The interface canvas world positions are carried onto.
  engine::Ref<engine::Canvas> uiCanvas;
  // The config tables units read; null means Config::Instance().
  std::shared_ptr<const Config> config;

  // One fixed step. Errors raised by unit updates and timer callbacks are not caught; they end
  // the step.
  void Update();
  // Shows every movable at the linear interpolation between its LastPos and Pos, the factor
  // clamped to [0, 1].
  void UpdateView(float interpolation);
  // With nothing left to release, unpaused, running and no monster left: raises GameOverEvent
  // with true, then sets the state to Stop (after the handlers ran).
  void CheckGameWin();

  // The first tower standing on that cell (its position rounded), or null.
  std::shared_ptr<Tower> GetTower(GridPos vector2Int) const;
  // The first god with that id; logs "cant find god" and the id and returns null if none.
  std::shared_ptr<God> GetGod(std::int32_t godId) const;
  // The cells of all towers: the obstacle set for path search.
  core::Dictionary<GridPos, bool> GetTowerData() const;

  // The members every unit reaches for; each throws std::logic_error when the field was
  // cleared.
  BattleProperty& Property() const;
  BattleEvent& Events() const;
  Actions& UnitActions() const;
  BattleRandom& Random() const;
  // config, else Config::Instance(); throws ConfigError when neither is loaded.
  const Config& Tables() const;

  // Calls fn for every tower of the towers list, by index: a tower added during the pass is
  // visited too. Entries that are not towers are skipped.
  void ForEachTower(const std::function<void(Tower&)>& fn) const;

  void AddTower(std::shared_ptr<Tower> tower);
  void AddGod(std::shared_ptr<God> god);
  void AddUnit(std::shared_ptr<Unit> unit);

 private:
  // The first tower with that instance id; logs "cant find tower" and the id if none.
  std::shared_ptr<Tower> GetTower(std::int32_t towerId) const;
  void DoRecords();
  void ApplyRecord(const BattleRecord::OneRecord& record);
  void RemoveDeadUnits();
  // A unit's machine holds the unit through its states: dropping the machine lets both go.
  static void ReleaseMachine(Unit* unit);
  void SortMonsters();
  void CheckMonsterThreat();
  void SetUpUiPool();

  // Steps run so far; the ordering and the threat measure run on every third one.
  std::uint64_t steps_ = 0;
};
