/*
 * Moves a monster one frame at a time towards a stored target point. OnUpdate picks a corner when
 * there is no target, then steps towards it; arriving, or a knock-back starting or ending, drops
 * the target so that the next choice is made afresh. When the target reached lies in the map's end
 * cell, the battle is stopped, the loss is recorded and game over is dispatched. The monster and
 * the battle are held weakly, so an expired monster makes a step do nothing.
 */
#include "battle/units/monster_run_state.h"

#include <algorithm>
#include <stdexcept>

#include "battle/base/battle_define.h"
#include "battle/base/battle_event.h"
#include "battle/base/battle_func.h"
#include "battle/base/battle_member.h"
#include "battle/base/battle_record.h"
#include "battle/battle.h"
#include "battle/map.h"
#include "battle/map/map_path.h"
#include "battle/units/monster.h"
#include "battle/units/unit_view.h"

namespace {

// Knock-backs push at 3 world units per second whatever the monster's speed.
constexpr float kKnockbackSpeed = 3;

// Both the stopped state and the record are required. This keeps a second monster arriving after
// the first from recording and announcing the loss again.
bool LossPending(const Battle& battle) {
  if (battle.battleState != BattleState::Stop || !battle.battleRecord) return false;
  for (const auto& record : battle.battleRecord->records) {
    if (record.type == BattleRecord::RecordType::KillAllMonsters) return true;
  }
  return false;
}

}  // namespace

void MonsterRunState::OnInit(const StateArgs& args) {
  auto walker = std::dynamic_pointer_cast<Monster>(StateArg<Unit>(args, 0));
  if (!walker) throw std::invalid_argument("MonsterRunState needs a Monster as its first argument");
  monster = walker;
  battle = walker->battle;
}

void MonsterRunState::OnEnter(const StateArgs& /*args*/) {
  auto walker = monster.lock();
  if (UnitView* shown = walker ? walker->view.Get() : nullptr) shown->PlayAnim("run", 1);
  // A target left from an earlier stay may no longer fit the monster's position.
  hasMoveTarget = false;
}

bool MonsterRunState::IsStun() const {
  auto walker = monster.lock();
  return walker && IsStun(*walker);
}

// A knock-back overrides a stun: with both counts at 1 the monster is still pushed.
bool MonsterRunState::IsStun(const Monster& m) { return m.stun > 0 && m.knockback <= 0; }

void MonsterRunState::FindNewTarget() {
  if (auto walker = monster.lock()) FindNewTarget(*walker);
}

void MonsterRunState::MoveToTarget() {
  if (auto walker = monster.lock()) MoveToTarget(*walker);
}

void MonsterRunState::OnUpdate() {
  const std::shared_ptr<Monster> walker = monster.lock();
  if (!walker || walker->IsDead() || IsStun(*walker)) return;
  const bool kb = walker->knockback > 0;
  // The old target lies in the wrong direction once a knock-back starts or ends.
  if (kb != knockback) hasMoveTarget = false;
  knockback = kb;
  if (!hasMoveTarget) FindNewTarget(*walker);
  // A path without corners or cells gives nothing to walk to: the monster stands.
  if (hasMoveTarget) MoveToTarget(*walker);
}

void MonsterRunState::FindNewTarget(const Monster& m) {
  const auto& corners = m.wayPoint;
  if (corners.Empty()) {
    // A one-cell path has no corners: head for its last cell, if it has one.
    if (m.path && !m.path->path.Empty()) {
      const GridPos last = m.path->path[m.path->path.Count() - 1];
      targetPos = {static_cast<float>(last.x), 0, static_cast<float>(last.y)};
      hasMoveTarget = true;
    }
    return;
  }
  std::int32_t index = 0;
  // A knock-back looks for the corner behind the monster, normal walking for the one ahead.
  // Without a path the first corner is used.
  if (m.path) index = knockback ? m.path->GetPrevCorner(m.pos, corners) : m.path->GetNextCorner(m.pos);
  // Keeps an index outside the list on its first or last corner; the list is known not to be empty
  // here.
  index = std::clamp(index, 0, static_cast<std::int32_t>(corners.Count()) - 1);
  const engine::Vector2 corner = corners[static_cast<std::size_t>(index)];
  targetPos = {corner.x, 0, corner.y};
  hasMoveTarget = true;
}

void MonsterRunState::MoveToTarget(Monster& m) {
  // The distance covered in one frame. A knock-back ignores spd, so slow effects do not weaken the
  // push.
  const float s = knockback ? kKnockbackSpeed * BattleDefine::FrameLen : m.spd * BattleDefine::FrameLen;
  const engine::Vector3 d = targetPos - m.pos;
  const engine::Vector3 n = d.Normalized();
  // Comparing squares avoids a root; a target no farther than one step counts as reached.
  if (d.SqrMagnitude() <= s * s) {
    m.pos = targetPos;
    hasMoveTarget = false;
    auto owner = battle.lock();
    if (owner && owner->map && BattleFunc::GetGridPos(targetPos.x, targetPos.z) == owner->map->mapData->end &&
        !LossPending(*owner)) {
      // State and record are both set before the dispatch, so LossPending already holds while the
      // game-over handlers run.
      owner->battleState = BattleState::Stop;
      RequireMember(owner->battleRecord, "Battle.battleRecord").Record({BattleRecord::RecordType::KillAllMonsters, {}, nullptr});
      owner->Events().DispatchGameOver(false);
    }
  }
  m.pos += n * s;
  m.moveDist += s;
  if (UnitView* shown = m.view.Get()) {
    const engine::Vector2 plane{targetPos.x, targetPos.z};
    if (knockback) {
      shown->BackToPos(plane);
    } else {
      shown->FaceToPos(plane);
    }
  }
}
