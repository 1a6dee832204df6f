/*
 * Builds a passive skill in two phases: the constructor checks its inputs and takes the
 * configuration from the record, then Init creates and subscribes the actions. The split is needed
 * because actions are given shared_from_this, which works only once a shared_ptr owns the skill.
 */
#include "battle/skills/passive_skill.h"

#include <stdexcept>
#include <string>

#include "battle/skills/passive_skill_actions.h"
#include "battle/skills/skill_cfg.h"
#include "battle/units/unit.h"
#include "table/records/skill_define.h"

std::shared_ptr<PassiveSkill> PassiveSkill::Create(const std::shared_ptr<Unit>& unit, std::shared_ptr<SkillDefine> skillDef) {
  auto skill = std::make_shared<PassiveSkill>(unit, std::move(skillDef));
  skill->Init();
  return skill;
}

PassiveSkill::PassiveSkill(const std::shared_ptr<Unit>& unit_, std::shared_ptr<SkillDefine> skillDef_)
    : unit(unit_), skillDef(std::move(skillDef_)) {
  if (!unit_) throw std::invalid_argument("a passive skill needs its unit");
  if (!skillDef) throw std::invalid_argument("a passive skill needs its skill record");
  battle = unit_->battle;
  passiveSkillCfg = skillDef->PassiveSkillCfg();
  if (!passiveSkillCfg) {
    throw std::invalid_argument("skill " + std::to_string(skillDef->Id) + " has no passive configuration (" + skillDef->Cfg + ")");
  }
}

void PassiveSkill::Init() {
  // Each supported entry gets its own action, so two Focus entries make two independent ones.
  for (const auto& entry : passiveSkillCfg->skillActions.Items()) {
    if (!entry) continue;
    std::shared_ptr<PassiveSkillAction> action;
    switch (entry->actionType) {
      case SkillActionType::Focus:
        action = std::make_shared<FocusPassiveAction>(shared_from_this(), entry);
        break;
      case SkillActionType::Rainbow:
        action = std::make_shared<RainbowPassiveAction>(shared_from_this(), entry);
        break;
      default:
        // This continues the for loop, so a null action never reaches Subscribe.
        continue;
    }
    // Subscribing cannot move into the action's constructor, because it takes a weak pointer to
    // the action itself, which is empty until a shared_ptr owns it.
    action->Subscribe();
    // This list keeps the action alive; the event handlers hold it only weakly.
    actions.Add(std::move(action));
  }
}

PassiveSkillAction::PassiveSkillAction(const std::shared_ptr<PassiveSkill>& passiveSkill_,
                                       std::shared_ptr<SkillActionCfg> skillActionCfg_)
    : passiveSkill(passiveSkill_), skillActionCfg(std::move(skillActionCfg_)) {}
