/*
 * Drives a sword towards its target one step per update. OnInit stores the sword, OnEnter the
 * target, and OnUpdate either moves on or returns the machine to Patrol.
 */
#include "battle/units/chase_state.h"

#include "battle/base/battle_define.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"

namespace {

// Swords fly at 4 world units per second.
constexpr float kChaseSpeed = 4;

}  // namespace

void ChaseState::OnInit(const StateArgs& args) { unit = StateArg<Unit>(args, 0); }

void ChaseState::OnEnter(const StateArgs& args) {
  target = StateArg<Unit>(args, 0);
  auto owner = unit.lock();
  // Without a view only the animation is skipped; the chase itself still runs.
  if (UnitView* shown = owner ? owner->view.Get() : nullptr) shown->PlayAnim("run", 1);
}

void ChaseState::OnUpdate() {
  const std::shared_ptr<Unit> sword = unit.lock();
  if (!sword || sword->activeSkills.Empty() || !sword->activeSkills[0]) return;
  const float r = CallLink(Skills().cast, "the skill configuration", *sword->activeSkills[0]).range;
  if (target && !target->IsDead()) {
    const float dx = sword->pos.x - target->pos.x;
    const float dz = sword->pos.z - target->pos.z;
    // Squares are compared to avoid a root, and height is ignored. With range 3, offsets of 2 and
    // 2 give 8 against 9, which ends the chase.
    if (dx * dx + dz * dz >= r * r) {
      MoveToTarget();
      return;
    }
  }
  // Reached when the target is missing, dead or within range.
  fsm->ChangeState(SwordState::Patrol, StateArgs{});
}

void ChaseState::MoveToTarget() {
  const std::shared_ptr<Unit> sword = unit.lock();
  if (!sword || !target) return;
  const float s = BattleDefine::FrameLen * kChaseSpeed;
  const engine::Vector3 d = target->pos - sword->pos;
  const engine::Vector3 n = d.Normalized();
  if (d.SqrMagnitude() <= s * s) sword->pos = target->pos;
  sword->pos += n * s;
  if (UnitView* shown = sword->view.Get()) shown->FaceToPos({target->pos.x, target->pos.z});
}
