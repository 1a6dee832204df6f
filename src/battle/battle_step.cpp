// The fixed step of a battle: the order of its phases is described in battle.h.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"
#include "battle/base/i_movable.h"
#include "battle/battle.h"
#include "battle/map/map_path.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/spawn_mgr.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"

namespace {

// A null entry counts as dead, so one pass clears out both dead movables and empty slots.
template <typename T>
bool IsDeadOrNull(const std::shared_ptr<T>& entry) {
  return !entry || entry->IsDead();
}

}  // namespace

void Battle::Update() {
  BattleTimer& timer = RequireMember(battleTimer, "Battle.battleTimer");
  BulletMgr& bullets = RequireMember(bulletMgr, "Battle.bulletMgr");
  // Taken before the increment, so counts of 0, 3 and 6 give an ordering step while 1 and 2 do
  // not.
  const bool orderingStep = steps_ % 3 == 0;
  ++steps_;

  DoRecords();

  // The last position is saved before timers or units can move anything. It is done while paused
  // too, so a movable that stands still has equal ends and the view does not replay its last
  // stretch.
  for (std::size_t i = 0; i < moveUnits.Count(); ++i) {
    if (const auto& movable = moveUnits[i]) movable->SetLastPos(movable->Pos());
  }

  timer.Update();

  // Follows the timers, whose callbacks may kill units, and precedes the win check, which needs
  // dead monsters out of the list before it can find it empty.
  RemoveDeadUnits();
  if (orderingStep) {
    SortMonsters();
    CheckMonsterThreat();
  }
  CheckGameWin();

  if (!isPause) {
    // Index loops over the live lists: an entry appended during a pass is updated in it too.
    for (std::size_t i = 0; i < monsters.Count(); ++i) {
      // The copied handle keeps the monster alive through its own Update, even if the list changes
      // meanwhile.
      std::shared_ptr<Unit> monster = monsters[i];
      if (monster && !monster->IsDead()) monster->Update();
    }
    ForEachTower([](Tower& tower) {
      if (tower.working && !tower.IsDead()) tower.Update();
    });
    for (std::size_t i = 0; i < gods.Count(); ++i) {
      std::shared_ptr<God> god = gods[i];
      if (god && god->working && !god->IsDead()) god->Update();
    }
    for (std::size_t i = 0; i < units.Count(); ++i) {
      std::shared_ptr<Unit> unit = units[i];
      if (unit && !unit->IsDead()) unit->Update();
    }
    // The pause flag is read again because a unit updated above may have paused the battle.
    if (!isPause && battleState == BattleState::Run) RequireMember(spawnMgr, "Battle.spawnMgr").Update();
  }

  // Outside the pause test: bullets, like the timers, get their Update call in a paused step too.
  bullets.Update();
}

void Battle::UpdateView(float interpolation) {
  const float t = BattleFunc::Clamp(interpolation, 0.0f, 1.0f);
  for (std::size_t i = 0; i < moveUnits.Count(); ++i) {
    if (const auto& movable = moveUnits[i]) {
      // With LastPos x at 2, Pos x at 4 and t at 0.25, the movable is shown at 2.5; the simulated
      // position is not written.
      movable->SetViewPos(engine::Vector3::Lerp(movable->LastPos(), movable->Pos(), t));
    }
  }
}

void Battle::CheckGameWin() {
  if (!RequireMember(spawnMgr, "Battle.spawnMgr").IsSpawnAllMonster()) return;
  if (isPause || battleState != BattleState::Run || !monsters.Empty()) return;
  // Handlers run while the state is still Run. Setting Stop afterwards keeps the next step from
  // reporting the win again.
  Events().DispatchGameOver(true);
  battleState = BattleState::Stop;
}

void Battle::RemoveDeadUnits() {
  // This predicate has a side effect: it releases the machine of each entry it drops, so it must
  // run only where the entry really leaves the list.
  const auto dropDead = [](const auto& entry) {
    if (entry && !entry->IsDead()) return false;
    ReleaseMachine(entry.get());
    return true;
  };
  moveUnits.RemoveAll(IsDeadOrNull<IMovable>);
  monsters.RemoveAll(dropDead);
  towers.RemoveAll(dropDead);
  units.RemoveAll(dropDead);
  gods.RemoveAll(dropDead);
}

void Battle::SortMonsters() {
  // Distances are read once; anything that is not a monster, and a distance that is not a
  // number, sorts last, so that the ordering stays a strict weak one.
  std::vector<std::pair<float, std::shared_ptr<Unit>>> keyed;
  keyed.reserve(monsters.Count());
  // The handles are moved out, leaving the list with empty entries until the last loop puts them
  // back; nothing in between may read it.
  for (auto& unit : monsters) {
    float distance = -std::numeric_limits<float>::infinity();
    if (const auto* monster = dynamic_cast<const Monster*>(unit.get()); monster && !std::isnan(monster->moveDist)) {
      distance = monster->moveDist;
    }
    keyed.emplace_back(distance, std::move(unit));
  }
  // Descending, so the largest moveDist comes first: 3, NaN, 8 becomes 8, 3, NaN. Equal distances
  // may change places, since std::sort is not stable.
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
        // A monster on cell 3 of 10 gives 0.3, and the event then carries 0.7. The first matching
        // cell counts if a path crosses itself; with no monster on its path the event carries 1.
        advanced = std::max(advanced, static_cast<float>(i) / static_cast<float>(cells.size()));
        break;
      }
    }
  }
  Events().DispatchMonsterThreat(1 - advanced);
}
