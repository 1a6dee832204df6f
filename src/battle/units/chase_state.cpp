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
  if (UnitView* shown = unit ? unit->view.Get() : nullptr) shown->PlayAnim("run", 1);
}

void ChaseState::OnUpdate() {
  if (!unit || unit->activeSkills.Empty() || !unit->activeSkills[0]) return;
  const float r = CallLink(Skills().cast, "the skill configuration", *unit->activeSkills[0]).range;
  if (target && !target->IsDead()) {
    const float dx = unit->pos.x - target->pos.x;
    const float dz = unit->pos.z - target->pos.z;
    if (dx * dx + dz * dz >= r * r) {
      MoveToTarget();
      return;
    }
  }
  fsm->ChangeState(SwordState::Patrol, StateArgs{});
}

void ChaseState::MoveToTarget() {
  const float s = BattleDefine::FrameLen * kChaseSpeed;
  const engine::Vector3 d = target->pos - unit->pos;
  const engine::Vector3 n = d.Normalized();
  if (d.SqrMagnitude() <= s * s) unit->pos = target->pos;
  unit->pos += n * s;
  if (UnitView* shown = unit->view.Get()) shown->FaceToPos({target->pos.x, target->pos.z});
}
