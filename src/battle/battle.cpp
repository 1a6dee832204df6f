/*
 * Assembles a battle and its members, takes it apart again, and gives the rest of the battle code
 * access to members and units. The members are made once the shared battle exists, because several
 * of them take a weak reference to it. Lookups walk a list in order and return the first match or
 * null, while the member accessors throw when their field is empty. On destruction the state
 * machines are released first, so that the units can be freed along with the lists.
 */
#include "battle/battle.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "battle/actions.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/base/battle_random.h"
#include "battle/base/battle_timer.h"
#include "battle/map.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/state_machine.h"
#include "battle/units/tower.h"
#include "platform/engine/scene_object.h"
#include "table/config.h"
#include "table/config_error.h"

std::shared_ptr<Battle> Battle::Create(BattleInfo battleInfo) {
  // The constructor must be public for make_shared, but Passkey is a private type, so outside code
  // cannot name it and has to go through Create.
  auto battle = std::make_shared<Battle>(Passkey{}, std::move(battleInfo));
  std::weak_ptr<Battle> self = battle;
  battle->battleTimer = std::make_shared<BattleTimer>();
  // From here on, a constructor that locks self sees a battle that is only partly built: members
  // assigned further down are still null.
  battle->map = std::make_shared<Map>(self);
  battle->spawnMgr = std::make_shared<SpawnMgr>(self);
  battle->actions = std::make_shared<Actions>(self);
  battle->bulletMgr = std::make_shared<BulletMgr>(self);
  battle->battleEvent = std::make_shared<BattleEvent>();
  battle->battleRandom = std::make_shared<BattleRandom>(battle->battleInfo.seed);
  battle->battleProperty = std::make_shared<BattleProperty>();
  // The same generator object is shared, not a second one with the same seed, so draws from either
  // side advance one sequence.
  battle->battleProperty->random = battle->battleRandom;
  battle->battleRecord = std::make_shared<BattleRecord>();
  // Takes the event hub as an argument, so battleEvent has to be made before this line.
  battle->battleAnalytics = std::make_shared<BattleAnalytics>(battle->battleEvent);
  battle->SetUpUiPool();
  battle->uiCanvas = engine::Canvas::OfObjectNamed("Canvas");
  return battle;
}

Battle::Battle(Passkey, BattleInfo info) : battleInfo(std::move(info)) {}

// A unit and its machine would otherwise keep each other alive after the lists are gone. A new
// list that owns units needs its own loop here.
Battle::~Battle() {
  for (const auto& unit : monsters) ReleaseMachine(unit.get());
  for (const auto& unit : towers) ReleaseMachine(unit.get());
  for (const auto& unit : gods) ReleaseMachine(unit.get());
  for (const auto& unit : units) ReleaseMachine(unit.get());
}

void Battle::ReleaseMachine(Unit* unit) {
  if (unit != nullptr) unit->fsm.reset();
}

void Battle::SetUpUiPool() {
  engine::Transform* panel = battleInfo.uiPanel.Get();
  // Without a panel uiPool stays empty, so its users must expect null.
  if (panel == nullptr) return;
  // An existing pool is taken as it is, with its children and its place; only a new one is
  // positioned and scaled below.
  if (engine::Transform* existing = panel->Find("Pool")) {
    uiPool = existing;
    return;
  }
  engine::SceneObject* pool = engine::SceneObject::Create("Pool", panel->GetSceneObject());
  engine::Transform& transform = pool->GetTransform();
  transform.SetLocalPosition(engine::Vector3::Zero());
  transform.SetLocalScale(engine::Vector3::One());
  transform.MoveToFirst();
  uiPool = &transform;
}

BattleProperty& Battle::Property() const { return RequireMember(battleProperty, "Battle.battleProperty"); }
BattleEvent& Battle::Events() const { return RequireMember(battleEvent, "Battle.battleEvent"); }
Actions& Battle::UnitActions() const { return RequireMember(actions, "Battle.actions"); }
BattleRandom& Battle::Random() const { return RequireMember(battleRandom, "Battle.battleRandom"); }

// Returns a plain reference that does not keep the tables alive, so it should not be held across a
// change of config.
const Config& Battle::Tables() const {
  if (config) return *config;
  const auto& instance = Config::Instance();
  if (!instance) throw ConfigError("the battle needs the config tables, which failed to load");
  return *instance;
}

void Battle::ForEachTower(const std::function<void(Tower&)>& fn) const {
  // An index checked against the current Count stays usable when fn adds or removes towers, where
  // an iterator could become invalid.
  for (std::size_t i = 0; i < towers.Count(); ++i) {
    // Held for the call: fn may drop the tower from the list.
    if (std::shared_ptr<Tower> tower = std::dynamic_pointer_cast<Tower>(towers[i])) fn(*tower);
  }
}

std::shared_ptr<Tower> Battle::GetTower(std::int32_t towerId) const {
  for (const auto& unit : towers) {
    auto tower = std::dynamic_pointer_cast<Tower>(unit);
    if (tower && tower->towerId == towerId) return tower;
  }
  BattleLog::Log("cant find tower", towerId);
  return nullptr;
}

std::shared_ptr<Tower> Battle::GetTower(GridPos vector2Int) const {
  for (const auto& unit : towers) {
    auto tower = std::dynamic_pointer_cast<Tower>(unit);
    // The cell is computed from pos, with world z as the grid's second axis, and not read from
    // gridPos.
    if (tower && BattleFunc::GetGridPos(tower->pos.x, tower->pos.z) == vector2Int) return tower;
  }
  return nullptr;
}

std::shared_ptr<God> Battle::GetGod(std::int32_t godId) const {
  for (const auto& god : gods) {
    if (god && god->id == godId) return god;
  }
  BattleLog::Log("cant find god", godId);
  return nullptr;
}

core::Dictionary<GridPos, bool> Battle::GetTowerData() const {
  core::Dictionary<GridPos, bool> cells;
  // The dictionary serves as a set: a cell that is present is occupied, and the value is always
  // true.
  ForEachTower([&cells](const Tower& tower) { cells.Set(tower.gridPos, true); });
  return cells;
}

// These append without a test for null or duplicates. The tower and god lookups above skip null
// entries.
void Battle::AddTower(std::shared_ptr<Tower> tower) { towers.Add(std::move(tower)); }
void Battle::AddGod(std::shared_ptr<God> god) { gods.Add(std::move(god)); }
void Battle::AddUnit(std::shared_ptr<Unit> unit) { units.Add(std::move(unit)); }
