/*
 * Connects the scripts to one battle at a time. Creating a battle loads its map and modifiers
 * first and only then replaces the previous battle, its driver link and its event hub. Building,
 * selling, moving, waking and killing are queued in the battle's record, while waves, paths, god
 * attributes and progress act on the battle at once, progress for runes, gods, techs and towers
 * also queuing a property change. In a normal battle gold and kills flow back through hub handlers
 * that call the script functions, so those handlers must be removed before the agent or the hub
 * reference goes.
 */
#include "battle/agent/battle_agent.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_random.h"
#include "battle/base/battle_state.h"
#include "battle/base/rainbow.h"
#include "battle/battle.h"
#include "battle/battle_update.h"
#include "battle/map.h"
#include "battle/map/auto_tile_path.h"
#include "battle/map/map_path.h"
#include "battle/map/path_find.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/tower.h"
#include "table/records/god_define.h"
#include "table/records/tower_define.h"
#include "platform/engine/console.h"
#include "table/config.h"

namespace {

using RecordType = BattleRecord::RecordType;

// Level and wave share one number: level 3, wave 12 is 312. The order holds only while waves stay
// below 100, since wave 100 of level 3 would equal wave 0 of level 4.
constexpr std::int32_t kBestPerLevel = 100;

const Config& Tables(const char* operation) {
  const std::shared_ptr<Config>& config = Config::Instance();
  if (!config) throw std::logic_error(std::string("BattleAgent.") + operation + ": the config tables are not loaded");
  return *config;
}

}  // namespace

Battle& BattleAgent::RequireBattle(const char* operation) const {
  if (!battle) throw std::logic_error(std::string("BattleAgent.") + operation + ": no battle has been created");
  return *battle;
}

void BattleAgent::CreateBattle(std::shared_ptr<BattleScriptTable> battleInterface_, BattleInfo battleInfo) {
  // Both arguments are checked before the old script side is released, so a refused call leaves
  // the previous table in place.
  if (!battleInterface_) throw std::invalid_argument("BattleAgent.CreateBattle: the battle table is missing");
  if (!battleInfo.rainbow) throw std::invalid_argument("BattleAgent.CreateBattle: the record has no rainbow");
  // The mode the caller put in the record is overwritten.
  battleInfo.battleMode = BattleMode::Pve;
  ReleaseScriptSide();
  battleInterface = std::move(battleInterface_);
  // Any of the three may end up empty, which is why each is tested before it is called.
  luaAddGold = battleInterface->TextFunction("AddGold");
  luaAddGoldInt = battleInterface->IntFunction("AddGoldInt");
  luaKillEnemy = battleInterface->PlainFunction("KillEnemy");

  MakeBattle(std::move(battleInfo));
  BattleEvent& events = battle->Events();
  // The handlers capture this agent by raw pointer. Their ids are kept so that StopForwarding can
  // take them off the hub before the agent is destroyed or moves on to another battle.
  goldHandler_ = events.AddGoldEvent.Add([this](const core::BigInteger& gold) { ForwardGold(gold); });
  killHandler_ = events.KillEnemyEvent.Add([this] {
    if (luaKillEnemy) luaKillEnemy();
  });
  // Comes last because it works on the battle and hub that MakeBattle has just installed.
  InitRainbow();
}

// The table of an earlier normal battle stays held until the next CreateBattle or the agent's
// destruction, but nothing calls its functions, because MakeBattle removes the forwarding
// handlers.
void BattleAgent::CreateChallengeBattle(BattleInfo battleInfo) {
  battleInfo.battleMode = BattleMode::Challenge;
  MakeBattle(std::move(battleInfo));
}

void BattleAgent::MakeBattle(BattleInfo battleInfo) {
  engine::SceneObject* self = GetSceneObject();
  auto created = Battle::Create(std::move(battleInfo));
  if (self != nullptr) {
    // Without a child named "Pool" the battle keeps the pool root it was created with.
    if (engine::Transform* pool = self->GetTransform().Find("Pool")) created->poolRoot = pool;
  }
  // One driver component serves successive battles: it is added on first use and found again
  // later.
  BattleUpdate* driver = self != nullptr ? self->GetComponent<BattleUpdate>() : nullptr;
  if (driver == nullptr && self != nullptr) driver = self->AddComponent<BattleUpdate>();
  if (driver == nullptr) throw std::logic_error("BattleAgent: the agent is not on a scene object");

  // The map and the modifiers load before the battle is driven: a level or record the tables
  // refuse leaves the agent as it was.
  created->map->Init(created->battleInfo.mapId);
  // Taken from the battle because the parameter was moved into it and no longer holds the record.
  const BattleInfo& info = created->battleInfo;
  created->Property().Init(info.runes, info.buffs, info.techs, info.towerKindLevels, info.gods, info.challengeId);
  // Must run while battleEvent still points at the old hub, the one that issued the handler ids;
  // after the assignment below, the old handlers could no longer be reached.
  StopForwarding();
  battle = created;
  battleUpdate = driver;
  driver->Init(created);
  battleEvent = created->battleEvent;
}

// Picks the function by size: 2147483646 goes out as an integer, 2147483647 as text. The limit
// keeps the cast to 32 bits from overflowing upwards. If the chosen function is missing the amount
// is not reported, and the other one is not tried.
void BattleAgent::ForwardGold(const core::BigInteger& gold) const {
  if (gold < core::BigInteger(kIntGoldLimit)) {
    if (luaAddGoldInt) luaAddGoldInt(static_cast<std::int32_t>(gold.ToInt64()));
  } else if (luaAddGold) {
    luaAddGold(gold.ToString());
  }
}

// Sets when the bonus timer is next due. A rainbow already unlocked gets its last time plus a
// random delay; a locked one waits for a best result that reaches the unlock level.
void BattleAgent::InitRainbow() {
  Battle& owner = *battle;
  const std::shared_ptr<Rainbow> rainbow = owner.battleInfo.rainbow;
  const Config& config = Tables("CreateBattle");
  if (!rainbow->unlocked) {
    const std::shared_ptr<ModularUnlockDefine> unlock = config.GetModularUnlockByUnlockType(UnlockType::RainbowTime);
    if (!unlock) return;
    const std::int32_t unlockLevel = unlock->PveId;
    // The handler lives in the battle's own hub, so a strong pointer here would make the battle
    // keep itself alive.
    std::weak_ptr<Battle> weakBattle = battle;
    // The id is known only after Add returns, yet the handler needs it to remove itself, so both
    // share this slot, which is filled on registration.
    auto handler = std::make_shared<core::Event<std::int32_t>::Id>();
    *handler = owner.Events().PveBestEvent.Add([weakBattle, rainbow, unlockLevel, handler](std::int32_t best) {
      // The best value has the form level * 100 + wave, so PveId is compared on that scale: with
      // 205, a best of 204 is passed over and 205 unlocks. The handler then removes itself, so the
      // unlock happens once.
      if (best < unlockLevel) return;
      auto locked = weakBattle.lock();
      if (!locked) return;
      rainbow->unlocked = true;
      rainbow->nextTime = SpawnMgr::Now(locked->battleInfo);
      locked->Events().PveBestEvent.Remove(*handler);
    });
    return;
  }
  const std::shared_ptr<CommonDefine>& common = config.GetCommon();
  // Both bounds are read by index below, so a shorter list must stop here; nextTime then keeps its
  // value from the record.
  if (!common || common->RainbowTimeDropCD.Count() < 2) {
    BattleLog::LogError("CreateBattle: RainbowTimeDropCD needs two numbers; the bonus-monster timer keeps", rainbow->nextTime);
    return;
  }
  const std::int32_t delay = owner.Random().Range(common->RainbowTimeDropCD[0], common->RainbowTimeDropCD[1]);
  // Added in 64 bits and then clamped: 1000 plus a delay of 60 gives 1060, while 2147483600 plus
  // 100 stops at 2147483647 and does not wrap to a negative time.
  rainbow->nextTime = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(rainbow->lastTime) + delay, INT32_MIN, INT32_MAX));
}

void BattleAgent::SpawnWave(std::int32_t id, std::int32_t wave) {
  Battle& owner = RequireBattle("SpawnWave");
  owner.battleInfo.mapId = id;
  owner.battleInfo.wave = wave;
  owner.battleState = BattleState::Run;
  // The map is initialised again for each wave, even on the same level, and before the spawner
  // starts.
  owner.map->Init(id);
  RequireMember(owner.spawnMgr, "Battle.spawnMgr").SpawnWave(wave);
  const std::int64_t value = static_cast<std::int64_t>(id) * kBestPerLevel + wave;
  // A value beyond 32 bits is never stored as the best. The record is updated before the event, so
  // handlers, including the unlock handler from InitRainbow, see the new best in both places.
  if (value > owner.battleInfo.best && value <= INT32_MAX) {
    owner.battleInfo.best = static_cast<std::int32_t>(value);
    owner.Events().DispatchPveBest(owner.battleInfo.best);
  }
  owner.Events().DispatchWaveStart();
}

// Shared end of the queued operations. The arguments are stored by position, so their order in
// each caller is a contract with the code that carries out the record: BuildTower(7, 2, go, 305)
// stores {7, 2, 305}.
void BattleAgent::QueueRecord(const char* operation, RecordType type, std::vector<std::int32_t> args,
                              engine::Ref<engine::SceneObject> go) {
  RequireMember(RequireBattle(operation).battleRecord, "Battle.battleRecord").Record({type, std::move(args), go});
}

void BattleAgent::BuildTower(std::int32_t towerId, std::int32_t towerType, engine::Ref<engine::SceneObject> go,
                             std::int32_t address) {
  QueueRecord("BuildTower", RecordType::BuildTower, {towerId, towerType, address}, go);
}
void BattleAgent::BuildGod(std::int32_t godId, engine::Ref<engine::SceneObject> go, std::int32_t address) {
  QueueRecord("BuildGod", RecordType::BuildGod, {godId, address}, go);
}
void BattleAgent::SellTower(std::int32_t towerId) { QueueRecord("SellTower", RecordType::SellTower, {towerId}); }
void BattleAgent::SellGod(std::int32_t godId) { QueueRecord("SellGod", RecordType::SellGod, {godId}); }
void BattleAgent::MoveTower(std::int32_t towerId, std::int32_t address) {
  QueueRecord("MoveTower", RecordType::MoveTower, {towerId, address});
}
void BattleAgent::MoveGod(std::int32_t godId, std::int32_t address) {
  QueueRecord("MoveGod", RecordType::MoveGod, {godId, address});
}
void BattleAgent::SetTowerStartWork(std::int32_t towerId) {
  QueueRecord("SetTowerStartWork", RecordType::WakeTower, {towerId});
}
void BattleAgent::SetTowerStopWork(std::int32_t towerId) {
  QueueRecord("SetTowerStopWork", RecordType::SleepTower, {towerId});
}
void BattleAgent::SetGodStartWork(std::int32_t godId) { QueueRecord("SetGodStartWork", RecordType::WakeGod, {godId}); }
void BattleAgent::SetGodStopWork(std::int32_t godId) { QueueRecord("SetGodStopWork", RecordType::SleepGod, {godId}); }
void BattleAgent::KillAllEnemy() { QueueRecord("KillAllEnemy", RecordType::KillAllMonsters, {}); }

// The record takes the runes first and the modifiers are computed from it. ChangeProperty carries
// no arguments; it is queued last, so the new values are in place when it is carried out.
void BattleAgent::GetRunes(core::List<std::shared_ptr<Rune>> runes, std::int32_t challengeId) {
  Battle& owner = RequireBattle("GetRunes");
  owner.battleInfo.runes = runes;
  owner.Property().GetRunes(owner.battleInfo.runes, challengeId);
  QueueRecord("GetRunes", RecordType::ChangeProperty, {});
}

void BattleAgent::GetGods(core::List<std::shared_ptr<GodInfo>> gods) {
  Battle& owner = RequireBattle("GetGods");
  owner.battleInfo.gods = gods;
  owner.Property().GetGods(owner.battleInfo.gods);
  QueueRecord("GetGods", RecordType::ChangeProperty, {});
}

// Unlike runes and gods, the tech goes to the modifiers only; the battle's record is not written
// here.
void BattleAgent::GetTech(std::shared_ptr<Tech> tech) {
  RequireBattle("GetTech").Property().GetTech(tech);
  QueueRecord("GetTech", RecordType::ChangeProperty, {});
}

void BattleAgent::TowerKindAddition(std::int32_t towerKind, std::int32_t level) {
  RequireBattle("TowerKindAddition").Property().RefreshKindAddition(towerKind, level);
  QueueRecord("TowerKindAddition", RecordType::ChangeProperty, {});
}

void BattleAgent::TowerLevelUp(std::int32_t towerUpgradeType, std::int32_t level) {
  Battle& owner = RequireBattle("TowerLevelUp");
  owner.battleInfo.TowerLevelUp(towerUpgradeType, level);
  const BattleInfo& info = owner.battleInfo;
  // Every tower reads its level back from the record by its own upgrade type, so towers of other
  // types are simply given their recorded level again. Towers without a definition are skipped.
  owner.ForEachTower([&info](Tower& tower) {
    if (tower.towerDef) tower.SetTowerLevel(info.GetTowerLevel(tower.towerDef->UpgradeType));
  });
  QueueRecord("TowerLevelUp", RecordType::ChangeProperty, {});
}

void BattleAgent::TowerForgeUp(std::int32_t towerUpgradeType, std::int32_t level) {
  Battle& owner = RequireBattle("TowerForgeUp");
  owner.battleInfo.TowerForgeUp(towerUpgradeType, level);
  const BattleInfo& info = owner.battleInfo;
  // Works like TowerLevelUp: the record changes first, then each tower looks up the forge value of
  // its own type.
  owner.ForEachTower([&info](Tower& tower) {
    if (tower.towerDef) tower.SetForge(info.GetTowerForge(tower.towerDef->UpgradeType));
  });
  QueueRecord("TowerForgeUp", RecordType::ChangeProperty, {});
}

// This and the three setters below write to the placed god directly and queue nothing, so the
// change does not wait for a step.
void BattleAgent::SetGodAttack(std::int32_t godId, BigInt attack) {
  if (auto god = RequireBattle("SetGodAttack").GetGod(godId)) god->attackPower = attack.ToBigInteger();
}
void BattleAgent::SetGodRange(std::int32_t godId, float range) {
  if (auto god = RequireBattle("SetGodRange").GetGod(godId)) god->SetRange(range);
}
void BattleAgent::SetGodAttackCd(std::int32_t godId, float skillCd) {
  if (auto god = RequireBattle("SetGodAttackCd").GetGod(godId)) god->SetAttackCd(skillCd);
}
void BattleAgent::SetGodSkillLevels(std::int32_t godId, core::List<std::int32_t> skillLevels) {
  if (auto god = RequireBattle("SetGodSkillLevels").GetGod(godId)) god->SetSkillLevels(std::move(skillLevels));
}

void BattleAgent::AddGodSkin(std::int32_t godId, std::int32_t skinId) {
  Battle& owner = RequireBattle("AddGodSkin");
  const std::shared_ptr<GodInfo> entry = owner.battleInfo.GetGodById(godId);
  // A god missing from the record ends the call, even if one with that id is placed. The skin is
  // appended without a check for duplicates.
  if (!entry) return;
  entry->skins.Add(skinId);
  // Held for the call: a refresh may reach back into the list.
  const std::vector<std::shared_ptr<God>> placed = owner.gods.Items();
  for (const auto& god : placed) {
    if (god && god->godDef && god->godDef->Id == godId) god->RefreshSkinAddition();
  }
}

void BattleAgent::PowerSave(bool enable) { RequireBattle("PowerSave").battleInfo.powerSave = enable; }

void BattleAgent::DoubleAttack(bool on) {
  if (battle) battle->Property().buffDoubleAttack = on;
}

void BattleAgent::SetPause(bool pause) {
  RequireBattle("Pause").isPause = pause;
  engine::ConsoleWrite(engine::ConsoleType::Info, pause ? "SetPause True" : "SetPause False");
}

void BattleAgent::SetPath(AddressList paths) {
  Battle& owner = RequireBattle("SetPath");
  BattleInfo& info = owner.battleInfo;
  // Kept as an optional so that a record that had no paths returns to having none.
  const std::optional<AddressList> previous = info.paths;
  // Stored before the map is asked because GetPath builds the cell paths from the record. If
  // either the conversion or the map throws, the old value is put back and the exception passes
  // on.
  info.paths = std::move(paths);
  try {
    owner.map->SetPath(info.GetPath());
  } catch (...) {
    // Paths the map refuses are not kept in the record either.
    info.paths = previous;
    throw;
  }
}

bool BattleAgent::EditMoveTower(const core::Dictionary<std::int32_t, bool>& addrs) {
  Battle& owner = RequireBattle("EditMoveTower");
  core::Dictionary<GridPos, bool> obstacles;
  for (const auto& [address, ignored] : addrs) obstacles.Set(BattleFunc::Address2GridPos(address), true);
  PathFind search;
  const auto found = search.Find(RequireMember(owner.map->mapData, "Map.mapData"), obstacles);
  // Leaves before the map is touched. On success only the map changes; the record keeps the paths
  // it had, unlike in SetPath.
  if (!found) return false;
  owner.map->SetPath(found);
  return true;
}

BattleAgent::AddressList BattleAgent::GetMapPaths() const {
  const Battle& owner = RequireBattle("GetMapPaths");
  AddressList result;
  for (const auto& [start, path] : owner.map->paths) {
    core::List<std::int32_t> addresses;
    // A start without a path still adds an empty list, so positions in the result match the map's
    // order.
    if (path) {
      for (const GridPos& cell : path->path) addresses.Add(BattleFunc::GridPos2Address(cell));
    }
    result.Add(std::move(addresses));
  }
  return result;
}

void BattleAgent::GenVisitPlayerPath(const AddressList& paths, engine::Ref<engine::Transform> root,
                                     std::int32_t style) {
  RequireBattle("GenVisitPlayerPath");
  // A throwaway record, used only for its conversion from addresses to cells, so the running
  // battle's paths are not disturbed.
  BattleInfo visit;
  visit.paths = paths;
  std::vector<core::List<GridPos>> cells;
  if (const auto dictionary = visit.GetPath()) {
    for (const auto& [start, path] : *dictionary) cells.push_back(path);
  }
  engine::Transform* parent = root.Get();
  AutoTilePath view;
  view.GenPathView(cells, parent != nullptr ? parent->GetSceneObject() : nullptr, style);
}

void BattleAgent::SetPathBlink(bool blink) { RequireBattle("SetPathBlink").map->SetPathBlink(blink); }

core::List<BattleAnalytics::DamageInfo> BattleAgent::GetDamageAnalytics() const {
  return RequireMember(RequireBattle("GetDamageAnalytics").battleAnalytics, "Battle.battleAnalytics")
      .GetDamageAnalytics();
}

// The callables are dropped before the table they were taken from is disposed. A repeated call
// finds no table and does nothing more.
void BattleAgent::ReleaseScriptSide() {
  luaAddGold = nullptr;
  luaAddGoldInt = nullptr;
  luaKillEnemy = nullptr;
  if (battleInterface) battleInterface->Dispose();
  battleInterface.reset();
}

void BattleAgent::StopForwarding() {
  if (battleEvent) {
    battleEvent->AddGoldEvent.Remove(goldHandler_);
    battleEvent->KillEnemyEvent.Remove(killHandler_);
  }
  goldHandler_ = {};
  killHandler_ = {};
}

// The hub is shared and can outlive the agent, so the handlers that point back here go first, then
// the script side. The four events are emptied completely, whoever added the handlers.
void BattleAgent::OnDestroyed() {
  StopForwarding();
  ReleaseScriptSide();
  if (battleEvent) {
    battleEvent->MonsterThreat.Clear();
    battleEvent->GameOverEvent.Clear();
    battleEvent->RainbowEvent.Clear();
    battleEvent->MonsterSpawned.Clear();
  }
}
