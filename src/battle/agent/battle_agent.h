// The scene component through which the scripts drive a battle: it creates the battle from a
// set-up record, queues the player's actions as commands for the next step, starts waves, edits
// the monster paths and applies meta-game progress to the running battle. The battle reports
// back through its event hub and, in a normal battle, through the three functions of the
// scripts' battle table: "AddGold" (gold as decimal text), "AddGoldInt" (gold below 2147483647)
// and "KillEnemy".
//
// Every operation except DoubleAttack needs a created battle and throws std::logic_error
// without one. When the agent's scene object is destroyed it lets go of the script side: the
// three callables and the table, and every handler of MonsterThreat, GameOverEvent,
// RainbowEvent and MonsterSpawned on the current hub.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/agent/battle_script_table.h"
#include "battle/base/battle_info.h"
#include "battle/battle_update.h"
#include "battle/base/battle_record.h"
#include "battle/base/big_int.h"
#include "battle/base/god_info.h"
#include "battle/base/rune.h"
#include "battle/base/tech.h"
#include "battle/rules/battle_analytics.h"
#include "core/dictionary.h"
#include "core/event.h"
#include "core/list.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

class Battle;
class BattleEvent;

class BattleAgent : public engine::Component {
  ENGINE_OBJECT_TYPE(BattleAgent, engine::Component, "BattleAgent")

 public:
  using LuaAddGold = std::function<void(const std::string&)>;
  using LuaAddGoldInt = std::function<void(std::int32_t)>;
  using LuaKillEnemy = std::function<void()>;
  using AddressList = core::List<core::List<std::int32_t>>;

  // Gold from this amount on reaches the scripts as decimal text.
  static constexpr std::int32_t kIntGoldLimit = 2147483647;

  engine::Ref<BattleUpdate> battleUpdate;
  std::shared_ptr<Battle> battle;
  LuaAddGold luaAddGold;
  LuaAddGoldInt luaAddGoldInt;
  LuaKillEnemy luaKillEnemy;
  std::shared_ptr<BattleScriptTable> battleInterface;
  std::shared_ptr<BattleEvent> battleEvent;

  // A normal battle (mode Pve) forwarding gold and kills to the table's functions; needs the
  // record's rainbow.
  void CreateBattle(std::shared_ptr<BattleScriptTable> battleInterface_, BattleInfo battleInfo);
  // A challenge battle: no script table, no gold or kill forwarding, no bonus-monster timer.
  void CreateChallengeBattle(BattleInfo battleInfo);
  // Starts wave `wave` of level `id`; a new best (id * 100 + wave) raises PveBestEvent.
  void SpawnWave(std::int32_t id, std::int32_t wave);

  void BuildTower(std::int32_t towerId, std::int32_t towerType, engine::Ref<engine::SceneObject> go,
                  std::int32_t address);
  void BuildGod(std::int32_t godId, engine::Ref<engine::SceneObject> go, std::int32_t address);
  void SellTower(std::int32_t towerId);
  void SellGod(std::int32_t godId);
  void MoveTower(std::int32_t towerId, std::int32_t address);
  void MoveGod(std::int32_t godId, std::int32_t address);
  void SetTowerStartWork(std::int32_t towerId);
  void SetTowerStopWork(std::int32_t towerId);
  void SetGodStartWork(std::int32_t godId);
  void SetGodStopWork(std::int32_t godId);
  void KillAllEnemy();

  void GetRunes(core::List<std::shared_ptr<Rune>> runes, std::int32_t challengeId);
  void GetGods(core::List<std::shared_ptr<GodInfo>> gods);
  void GetTech(std::shared_ptr<Tech> tech);
  void TowerKindAddition(std::int32_t towerKind, std::int32_t level);
  void TowerLevelUp(std::int32_t towerUpgradeType, std::int32_t level);
  void TowerForgeUp(std::int32_t towerUpgradeType, std::int32_t level);
  // The god's attack power, range, attack cooldown and skill levels; nothing (besides the
  // lookup's "cant find god") for a god that is not placed.
  void SetGodAttack(std::int32_t godId, BigInt attack);
  void SetGodRange(std::int32_t godId, float range);
  void SetGodAttackCd(std::int32_t godId, float skillCd);
  void SetGodSkillLevels(std::int32_t godId, core::List<std::int32_t> skillLevels);
  // Appends the skin to the record's god entry and refreshes the skin bonus of every placed god
  // of that GodDefine id; nothing for a god the record lacks.
  void AddGodSkin(std::int32_t godId, std::int32_t skinId);
  void PowerSave(bool enable);
  // Needs no battle: without one it does nothing.
  void DoubleAttack(bool on);
  // Write-only for the scripts: pauses or resumes the battle.
  void SetPause(bool pause);
  // Stores the paths in the record and installs them.
  void SetPath(AddressList paths);
  // Installs paths around towers on the keys' cells (the values are not read) when every start
  // still reaches the end; otherwise changes nothing. The towers are not moved.
  bool EditMoveTower(const core::Dictionary<std::int32_t, bool>& addrs);
  // The current paths in the map's order, each as its cells' addresses.
  AddressList GetMapPaths() const;
  // Draws the given paths under root in the given style, apart from the running battle.
  void GenVisitPlayerPath(const AddressList& paths, engine::Ref<engine::Transform> root, std::int32_t style);
  void SetPathBlink(bool blink);
  core::List<BattleAnalytics::DamageInfo> GetDamageAnalytics() const;

 protected:
  void OnDestroyed() override;

 private:
  Battle& RequireBattle(const char* operation) const;
  // Steps 2, 3, 4 and 6 of creating either kind of battle.
  void MakeBattle(BattleInfo battleInfo);
  void QueueRecord(const char* operation, BattleRecord::RecordType type, std::vector<std::int32_t> args,
                   engine::Ref<engine::SceneObject> go = nullptr);
  void ForwardGold(const core::BigInteger& gold) const;
  void InitRainbow();
  void ReleaseScriptSide();
  // Removes this agent's gold and kill handlers from the current hub.
  void StopForwarding();

  core::Event<>::Id goldHandler_{};
  core::Event<>::Id killHandler_{};
};
