#include "battle/battle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "battle/actions.h"
#include "battle/battle_analytics.h"
#include "battle/battle_event.h"
#include "battle/battle_func.h"
#include "battle/battle_log.h"
#include "battle/battle_member.h"
#include "battle/battle_property.h"
#include "battle/battle_timer.h"
#include "battle/bullet_mgr.h"
#include "battle/god.h"
#include "battle/i_movable.h"
#include "battle/map.h"
#include "battle/map_path.h"
#include "battle/monster.h"
#include "battle/spawn_mgr.h"
#include "battle/tower.h"
#include "battle/unit_view.h"
#include "platform/engine/scene_object.h"

namespace {

using RecordType = BattleRecord::RecordType;

// Arguments each record type needs, by type number.
constexpr std::array<std::size_t, 12> kArgumentCounts = {0, 1, 1, 2, 1, 3, 0, 2, 1, 2, 1, 1};

engine::Vector3 CellPosition(GridPos cell) {
  return {static_cast<float>(cell.x), 0, static_cast<float>(cell.y)};
}

void MoveView(Unit& unit) {
  if (UnitView* view = unit.view.Get()) view->GetTransform().SetLocalPosition(unit.pos);
}

template <typename T>
bool IsDeadOrNull(const std::shared_ptr<T>& entry) {
  return !entry || entry->IsDead();
}

}  // namespace

std::shared_ptr<Battle> Battle::Create(BattleInfo battleInfo) {
  auto battle = std::make_shared<Battle>(Passkey{}, std::move(battleInfo));
  std::weak_ptr<Battle> self = battle;
  battle->battleTimer = std::make_shared<BattleTimer>();
  battle->map = std::make_shared<Map>(self);
  battle->spawnMgr = std::make_shared<SpawnMgr>(self);
  battle->actions = std::make_shared<Actions>(self);
  battle->bulletMgr = std::make_shared<BulletMgr>(self);
  battle->battleEvent = std::make_shared<BattleEvent>();
  battle->battleProperty = std::make_shared<BattleProperty>();
  battle->battleRecord = std::make_shared<BattleRecord>();
  battle->battleAnalytics = std::make_shared<BattleAnalytics>(battle->battleEvent);
  battle->SetUpUiPool();
  return battle;
}

Battle::Battle(Passkey, BattleInfo info) : battleInfo(std::move(info)) {}

void Battle::SetUpUiPool() {
  engine::Transform* panel = battleInfo.uiPanel.Get();
  if (panel == nullptr) return;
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

void Battle::Update() {
  BattleTimer& timer = RequireMember(battleTimer, "Battle.battleTimer");
  BulletMgr& bullets = RequireMember(bulletMgr, "Battle.bulletMgr");
  const bool orderingStep = steps_ % 3 == 0;
  ++steps_;

  DoRecords();

  for (std::size_t i = 0; i < moveUnits.Count(); ++i) {
    if (const auto& movable = moveUnits[i]) movable->SetLastPos(movable->Pos());
  }

  timer.Update();

  RemoveDeadUnits();
  if (orderingStep) {
    SortMonsters();
    CheckMonsterThreat();
  }
  CheckGameWin();

  if (!isPause) {
    // Index loops over the live lists: an entry appended during a pass is updated in it too.
    for (std::size_t i = 0; i < monsters.Count(); ++i) {
      std::shared_ptr<Unit> monster = monsters[i];
      if (monster && !monster->IsDead()) monster->Update();
    }
    for (std::size_t i = 0; i < towers.Count(); ++i) {
      std::shared_ptr<Tower> tower = std::dynamic_pointer_cast<Tower>(towers[i]);
      if (tower && tower->working && !tower->IsDead()) tower->Update();
    }
    for (std::size_t i = 0; i < gods.Count(); ++i) {
      std::shared_ptr<God> god = gods[i];
      if (god && god->working && !god->IsDead()) god->Update();
    }
    for (std::size_t i = 0; i < units.Count(); ++i) {
      std::shared_ptr<Unit> unit = units[i];
      if (unit && !unit->IsDead()) unit->Update();
    }
    if (!isPause && battleState == BattleState::Run) RequireMember(spawnMgr, "Battle.spawnMgr").Update();
  }

  bullets.Update();
}

void Battle::UpdateView(float interpolation) {
  const float t = BattleFunc::Clamp(interpolation, 0.0f, 1.0f);
  for (std::size_t i = 0; i < moveUnits.Count(); ++i) {
    if (const auto& movable = moveUnits[i]) {
      movable->SetViewPos(engine::Vector3::Lerp(movable->LastPos(), movable->Pos(), t));
    }
  }
}

void Battle::CheckGameWin() {
  if (RequireMember(spawnMgr, "Battle.spawnMgr").leftMonsterCount > 0) return;
  if (isPause || battleState != BattleState::Run || !monsters.Empty()) return;
  RequireMember(battleEvent, "Battle.battleEvent").DispatchGameOver(true);
  battleState = BattleState::Stop;
}

void Battle::RemoveDeadUnits() {
  moveUnits.RemoveAll(IsDeadOrNull<IMovable>);
  monsters.RemoveAll(IsDeadOrNull<Unit>);
  towers.RemoveAll(IsDeadOrNull<Unit>);
  units.RemoveAll(IsDeadOrNull<Unit>);
  gods.RemoveAll(IsDeadOrNull<God>);
}

void Battle::SortMonsters() {
  // Distances are read once; anything that is not a monster, and a distance that is not a
  // number, sorts last, so that the ordering stays a strict weak one.
  std::vector<std::pair<float, std::shared_ptr<Unit>>> keyed;
  keyed.reserve(monsters.Count());
  for (auto& unit : monsters) {
    float distance = -std::numeric_limits<float>::infinity();
    if (const auto* monster = dynamic_cast<const Monster*>(unit.get()); monster && !std::isnan(monster->moveDist)) {
      distance = monster->moveDist;
    }
    keyed.emplace_back(distance, std::move(unit));
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  auto& items = monsters.Items();
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = std::move(keyed[i].second);
}

void Battle::CheckMonsterThreat() {
  float advanced = 0;
  for (const auto& unit : monsters) {
    const auto* monster = dynamic_cast<const Monster*>(unit.get());
    if (monster == nullptr || !monster->path) continue;
    const GridPos cell = BattleFunc::GetGridPos(monster->pos.x, monster->pos.z);
    const auto& cells = monster->path->path.Items();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == cell) {
        advanced = std::max(advanced, static_cast<float>(i) / static_cast<float>(cells.size()));
        break;
      }
    }
  }
  RequireMember(battleEvent, "Battle.battleEvent").DispatchMonsterThreat(1 - advanced);
}

void Battle::DoRecords() {
  // Take the queue first: records queued while these apply (from event handlers) wait for the
  // next step, and each record applies at most once.
  auto& queue = RequireMember(battleRecord, "Battle.battleRecord").records;
  std::vector<BattleRecord::OneRecord> pending = std::move(queue.Items());
  queue.Clear();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    try {
      ApplyRecord(pending[i]);
    } catch (...) {
      // The failing record is dropped; the ones after it go back to the front of the queue.
      auto& waiting = queue.Items();
      waiting.insert(waiting.begin(), std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                     std::make_move_iterator(pending.end()));
      throw;
    }
  }
}

void Battle::ApplyRecord(const BattleRecord::OneRecord& record) {
  const auto type = static_cast<std::int32_t>(record.type);
  if (type < 0 || type >= static_cast<std::int32_t>(kArgumentCounts.size())) return;
  const auto& args = record.args;
  const std::size_t needed = kArgumentCounts[static_cast<std::size_t>(type)];
  if (args.size() < needed) {
    BattleLog::LogErrorFormat("skip record of type {0}: it needs {1} arguments and has {2}", type, needed, args.size());
    return;
  }
  if ((record.type == RecordType::BuildTower || record.type == RecordType::BuildGod) && !record.go) {
    BattleLog::LogErrorFormat("skip record of type {0}: the scene object to build on is missing", type);
    return;
  }

  switch (record.type) {
    case RecordType::KillAllMonsters: {
      Actions& despawner = RequireMember(actions, "Battle.actions");
      // Despawning raises events; their handlers must not disturb this pass.
      const std::vector<std::shared_ptr<Unit>> snapshot = monsters.Items();
      for (const auto& unit : snapshot) {
        auto monster = std::dynamic_pointer_cast<Monster>(unit);
        if (monster && !monster->IsDead()) despawner.DespawnMonster(monster, false);
      }
      monsters.Clear();
      break;
    }
    case RecordType::WakeTower:
    case RecordType::SleepTower:
      if (auto tower = GetTower(args[0])) tower->working = record.type == RecordType::WakeTower;
      break;
    case RecordType::MoveTower: {
      auto tower = GetTower(args[0]);
      const GridPos cell = BattleFunc::Address2GridPos(args[1]);
      if (!tower) {
        BattleLog::LogError("try move null tower");
        break;
      }
      tower->pos = CellPosition(cell);
      tower->gridPos = cell;
      MoveView(*tower);
      break;
    }
    case RecordType::SellTower:
      RequireMember(actions, "Battle.actions").DespawnUnit(GetTower(args[0]));
      break;
    case RecordType::BuildTower:
      RequireMember(actions, "Battle.actions").SpawnTower(args[0], args[1], record.go, BattleFunc::Address2GridPos(args[2]));
      break;
    case RecordType::ChangeProperty:
      for (std::size_t i = 0; i < towers.Count(); ++i) {
        if (auto tower = std::dynamic_pointer_cast<Tower>(towers[i])) tower->SetAttackSpeed();
      }
      break;
    case RecordType::BuildGod:
      RequireMember(actions, "Battle.actions").SpawnGod(args[0], record.go, BattleFunc::Address2GridPos(args[1]));
      break;
    case RecordType::SellGod:
      RequireMember(actions, "Battle.actions").DespawnUnit(GetGod(args[0]));
      break;
    case RecordType::MoveGod:
      if (auto god = GetGod(args[0])) {
        god->pos = CellPosition(BattleFunc::Address2GridPos(args[1]));
        MoveView(*god);
      }
      break;
    case RecordType::WakeGod:
    case RecordType::SleepGod:
      if (auto god = GetGod(args[0])) god->working = record.type == RecordType::WakeGod;
      break;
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
  for (const auto& unit : towers) {
    if (auto tower = std::dynamic_pointer_cast<Tower>(unit)) cells.Set(tower->gridPos, true);
  }
  return cells;
}

void Battle::AddTower(std::shared_ptr<Tower> tower) { towers.Add(std::move(tower)); }
void Battle::AddGod(std::shared_ptr<God> god) { gods.Add(std::move(god)); }
void Battle::AddUnit(std::shared_ptr<Unit> unit) { units.Add(std::move(unit)); }
