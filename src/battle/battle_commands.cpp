// The commands queued by the scripts, applied at the start of each step.
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "battle/actions.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/battle.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit_view.h"

namespace {

using RecordType = BattleRecord::RecordType;

// Arguments each record type needs, by type number.
constexpr std::array<std::size_t, 12> kArgumentCounts = {0, 1, 1, 2, 1, 3, 0, 2, 1, 2, 1, 1};

// The grid's y becomes the world's z, and the height is 0: cell (3, 5) lies at (3, 0, 5).
engine::Vector3 CellPosition(GridPos cell) {
  return {static_cast<float>(cell.x), 0, static_cast<float>(cell.y)};
}

// Towers and gods are not interpolated between steps like monsters, so a moved one has to have its
// view placed here. Does nothing when the unit has no view.
void MoveView(Unit& unit) {
  if (UnitView* view = unit.view.Get()) view->GetTransform().SetLocalPosition(unit.pos);
}

}  // namespace

void Battle::DoRecords() {
  // Take the queue first: records queued while these apply (from event handlers) wait for the
  // next step, and each record applies at most once.
  auto& queue = RequireMember(battleRecord, "Battle.battleRecord").records;
  std::vector<BattleRecord::OneRecord> pending = std::move(queue.Items());
  // Makes the queue certainly empty instead of relying on the state a moved-from vector is left
  // in.
  queue.Clear();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    try {
      ApplyRecord(pending[i]);
    } catch (...) {
      // The failing record is dropped; the ones after it go back to the front of the queue.
      auto& waiting = queue.Items();
      // If the third of five records throws, the first two stay applied, the third is lost, and
      // the fourth and fifth go ahead of anything queued in the meantime.
      waiting.insert(waiting.begin(), std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                     std::make_move_iterator(pending.end()));
      // Passed on after the queue is restored, so the step ends here and the next one resumes with
      // the waiting records.
      throw;
    }
  }
}

// Checks the type, the argument count and the scene object before the switch, so the cases can
// index args without tests of their own. A record that fails a check is dropped and the following
// ones still run.
void Battle::ApplyRecord(const BattleRecord::OneRecord& record) {
  const auto type = static_cast<std::int32_t>(record.type);
  // Also guards the table lookup below. A new record type needs an entry in kArgumentCounts, or it
  // is ignored here without a log line.
  if (type < 0 || type >= static_cast<std::int32_t>(kArgumentCounts.size())) return;
  const auto& args = record.args;
  const std::size_t needed = kArgumentCounts[static_cast<std::size_t>(type)];
  // Only a shortage is refused; surplus arguments are ignored.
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
      Actions& despawner = UnitActions();
      // Despawning raises events; their handlers must not disturb this pass.
      const std::vector<std::shared_ptr<Unit>> snapshot = monsters.Items();
      for (const auto& unit : snapshot) {
        auto monster = std::dynamic_pointer_cast<Monster>(unit);
        if (monster && !monster->IsDead()) despawner.DespawnMonster(monster, false);
      }
      // Covers monsters that were already dead as well. After the list is cleared the destructor
      // no longer reaches them, and each would stay alive through its own machine.
      for (const auto& unit : snapshot) ReleaseMachine(unit.get());
      monsters.Clear();
      break;
    }
    case RecordType::WakeTower:
    case RecordType::SleepTower:
      // One statement serves both commands: WakeTower sets working to true and SleepTower to
      // false. For an unknown id GetTower logs the miss and nothing changes.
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
      // Must change together with pos: GetTowerData builds the path obstacles from gridPos, while
      // the lookup by cell uses pos.
      tower->gridPos = cell;
      MoveView(*tower);
      break;
    }
    case RecordType::SellTower:
      UnitActions().DespawnUnit(GetTower(args[0]));
      break;
    case RecordType::BuildTower:
      // The cell arrives packed into one integer, which Address2GridPos unpacks.
      UnitActions().SpawnTower(args[0], args[1], record.go, BattleFunc::Address2GridPos(args[2]));
      break;
    case RecordType::ChangeProperty:
      // Reads nothing from the record: the command only makes each tower run SetAttackSpeed again.
      ForEachTower([](Tower& tower) { tower.SetAttackSpeed(); });
      break;
    case RecordType::BuildGod:
      UnitActions().SpawnGod(args[0], record.go, BattleFunc::Address2GridPos(args[1]));
      break;
    case RecordType::SellGod:
      UnitActions().DespawnUnit(GetGod(args[0]));
      break;
    case RecordType::MoveGod:
      if (auto god = GetGod(args[0])) {
        // GetTowerData walks the towers list and not gods, so moving a god leaves the path
        // obstacles as they were.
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
