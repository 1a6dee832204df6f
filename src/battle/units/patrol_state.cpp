#include "battle/units/patrol_state.h"

#include "battle/battle.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"

namespace {

float PlaneDistanceSquared(const Unit& a, const Unit& b) {
  const float dx = a.pos.x - b.pos.x;
  const float dz = a.pos.z - b.pos.z;
  return dx * dx + dz * dz;
}

}  // namespace

void PatrolState::OnInit(const StateArgs& args) { unit = StateArg<Unit>(args, 0); }

void PatrolState::OnEnter(const StateArgs& /*args*/) {
  if (UnitView* shown = unit ? unit->view.Get() : nullptr) shown->PlayAnim("stand", 1);
}

void PatrolState::OnUpdate() {
  if (!unit || unit->activeSkills.Empty() || !unit->activeSkills[0]) return;
  const SkillLinks& links = Skills();
  const std::shared_ptr<ActiveSkill> skill = unit->activeSkills[0];
  const float r = CallLink(links.cast, "the skill configuration", *skill).range;
  if (target && target->IsDead()) target = nullptr;
  if (target) {
    if (PlaneDistanceSquared(*unit, *target) < r * r) {
      if (!CallLink(links.isStateValid, "ActiveSkill.IsStateValid", *skill)) return;
      CallLink(links.setTargets, "ActiveSkill.targets", *skill, core::List<std::shared_ptr<Unit>>{target});
      fsm->ChangeState(SwordState::Skill, StateArgs{skill});
    } else {
      fsm->ChangeState(SwordState::Chase, StateArgs{target});
    }
    return;
  }
  auto owner = unit->Owner();
  if (!owner->monsters.Empty()) target = owner->monsters[0];
}
