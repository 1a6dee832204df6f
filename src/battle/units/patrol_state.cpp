/*
 * Decides on each step whether a sword attacks, chases or looks for a target. The range comes from
 * its first skill, and a change of state passes on the skill or the target as argument. A sword
 * without a first skill does nothing.
 */
#include "battle/units/patrol_state.h"

#include "battle/battle.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"

namespace {

// Height is ignored, and the square is returned for comparison with a squared range.
float PlaneDistanceSquared(const Unit& a, const Unit& b) {
  const float dx = a.pos.x - b.pos.x;
  const float dz = a.pos.z - b.pos.z;
  return dx * dx + dz * dz;
}

}  // namespace

void PatrolState::OnInit(const StateArgs& args) { unit = StateArg<Unit>(args, 0); }

void PatrolState::OnEnter(const StateArgs& /*args*/) {
  auto owner = unit.lock();
  if (UnitView* shown = owner ? owner->view.Get() : nullptr) shown->PlayAnim("stand", 1);
}

void PatrolState::OnUpdate() {
  const std::shared_ptr<Unit> sword = unit.lock();
  if (!sword || sword->activeSkills.Empty() || !sword->activeSkills[0]) return;
  const SkillLinks& links = Skills();
  const std::shared_ptr<ActiveSkill> skill = sword->activeSkills[0];
  const float r = CallLink(links.cast, "the skill configuration", *skill).range;
  if (target && target->IsDead()) target = nullptr;
  if (target) {
    // The limit itself is outside: at range 2 a distance of exactly 2 leads to a chase.
    if (PlaneDistanceSquared(*sword, *target) < r * r) {
      // In range but unable to cast, the sword stays in patrol and asks again on the next step.
      if (!CallLink(links.isStateValid, "ActiveSkill.IsStateValid", *skill)) return;
      // Must come before the change of state, because SkillState reads the targets on entry.
      CallLink(links.setTargets, "ActiveSkill.targets", *skill, core::List<std::shared_ptr<Unit>>{target});
      fsm->ChangeState(SwordState::Skill, StateArgs{skill});
    } else {
      fsm->ChangeState(SwordState::Chase, StateArgs{target});
    }
    return;
  }
  auto owner = sword->Owner();
  // The new target is acted on in the next step.
  if (!owner->monsters.Empty()) target = owner->monsters[0];
}
