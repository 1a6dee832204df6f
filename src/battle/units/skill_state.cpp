/*
 * Runs one cast of a skill from start to end. OnEnter starts the skill, turns the caster to its
 * first target and fixes the speed; OnUpdate then advances a scaled clock through animation,
 * action and completion, tracked by step modulo 3.
 */
#include "battle/units/skill_state.h"

#include <stdexcept>

#include "battle/base/battle_define.h"
#include "battle/units/god.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/tower.h"
#include "battle/units/unit_view.h"
#include "table/records/god_define.h"

void SkillState::OnInit(const StateArgs& args) { unit = StateArg<Unit>(args, 0); }

void SkillState::OnEnter(const StateArgs& args) {
  const SkillLinks& links = Skills();
  activeSkill = StateArg<ActiveSkill>(args, 0);
  skillTime = 0;
  step = 0;
  if (!activeSkill) throw std::invalid_argument("the skill state is entered with a skill");
  CallLink(links.startSkill, "ActiveSkill.StartSkill", *activeSkill);

  const std::shared_ptr<Unit> caster = unit.lock();
  const core::List<std::shared_ptr<Unit>> targets = CallLink(links.targets, "ActiveSkill.targets", *activeSkill);
  if (caster && !targets.Empty() && targets[0]) {
    if (UnitView* shown = caster->view.Get()) shown->FaceToUnit(*targets[0]);
  }

  const SkillCast cast = CallLink(links.cast, "the skill configuration", *activeSkill);
  // A combo runs at double speed because it goes through its phases twice.
  skillSpd = cast.isCombo ? 2.0f : 1.0f;
  if (const auto* tower = dynamic_cast<const Tower*>(caster.get())) {
    // A rate of 0.5 and an attackSpeed of 0.2 give a factor of 1.7.
    skillSpd *= (tower->attackSpeedRate + 1) + tower->attackSpeed;
  } else if (const auto* god = dynamic_cast<const God*>(caster.get());
             god != nullptr && activeSkill == god->normalAttack && god->godDef && !god->godDef->CDLevel.Empty()) {
    // Only the normal attack follows the cooldown: a base of 1 and an attackCd of 0.5 double the
    // speed.
    skillSpd *= god->godDef->CDLevel[0] / god->attackCd;
  }
  cdSpd = skillSpd * BattleDefine::FrameLen;
}

void SkillState::OnUpdate() {
  if (!activeSkill) return;
  const SkillLinks& links = Skills();
  const SkillCast cast = CallLink(links.cast, "the skill configuration", *activeSkill);
  skillTime += cdSpd;
  // The phases are separate checks, so one update can pass through several when their times are
  // already reached.
  if (step % 3 == 0) {
    if (auto caster = unit.lock()) {
      if (UnitView* shown = caster->view.Get()) shown->PlayAnim(cast.anim, skillSpd);
    }
    step += 1;
  }
  if (step % 3 == 1 && skillTime >= cast.skillActionTime) {
    CallLink(links.startAction, "ActiveSkill.StartAction", *activeSkill);
    step += 1;
  }
  if (step % 3 == 2 && skillTime >= cast.skillTime) {
    // After the first round step is 2, so a combo restarts the clock at step 3; the second round
    // ends at step 5 and completes.
    if (cast.isCombo && !(step >= 3 && step <= 5)) {
      skillTime = 0;
      step += 1;
    } else {
      // Held: the trigger may leave this state, and the end event runs after it.
      std::shared_ptr<ActiveSkill> skill = activeSkill;
      fsm->Fire("SkillComplete", StateArgs{});
      CallLink(links.endSkill, "ActiveSkill.EndSkill", *skill);
      // -1 % 3 is -1, which matches no phase, so nothing more runs until OnEnter resets step.
      step = -1;
    }
  }
}
