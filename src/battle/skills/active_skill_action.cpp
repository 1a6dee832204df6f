/*
 * Connects an action to its skill: the constructor copies the skill's battle and caster links, and
 * Subscribe hooks the action to the event its entry names. When that event fires, the handler
 * calls DoAction or OnBulletHit on the derived kind.
 */
#include "battle/skills/active_skill_action.h"

#include "battle/skills/active_skill.h"
#include "battle/skills/skill_cfg.h"

ActiveSkillAction::ActiveSkillAction(const std::shared_ptr<ActiveSkill>& activeSkill_,
                                     std::shared_ptr<SkillActionCfg> skillActionCfg_)
    : skillActionCfg(std::move(skillActionCfg_)), activeSkill(activeSkill_) {
  // With a null skill, battle and host stay empty and Subscribe returns without doing anything.
  if (activeSkill_) {
    battle = activeSkill_->battle;
    host = activeSkill_->unit;
  }
}

void ActiveSkillAction::Subscribe() {
  auto skill = activeSkill.lock();
  if (!skill || !skillActionCfg) return;
  // Weak: the skill owns its actions.
  std::weak_ptr<ActiveSkillAction> self = weak_from_this();
  // Must run once the action is held by a shared pointer; before that, self would be empty and the
  // handlers would do nothing.
  switch (skillActionCfg->skillTriggerTime) {
    case SkillTriggerTime::OnActionStart:
      skill->OnActionStart.Add([self] {
        // Locking also keeps the action alive until its work is done.
        if (auto action = self.lock()) action->DoAction();
      });
      break;
    case SkillTriggerTime::OnSkillStart:
      skill->OnSkillStart.Add([self] {
        if (auto action = self.lock()) action->DoAction();
      });
      break;
    case SkillTriggerTime::OnBulletHit:
      skill->OnBulletHit.Add([self](std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> list, std::int32_t jumps) {
        if (auto action = self.lock()) action->OnBulletHit(std::move(bullet), std::move(list), jumps);
      });
      break;
    case SkillTriggerTime::OnNormalAttackLand:
    case SkillTriggerTime::OnDead:
      break;
  }
}

void ActiveSkillAction::OnBulletHit(std::shared_ptr<Bullet> /*bullet*/, core::List<std::shared_ptr<Unit>> /*targetList*/,
                                    std::int32_t jumpCount) {
  bulletJumpCount = jumpCount;
}
