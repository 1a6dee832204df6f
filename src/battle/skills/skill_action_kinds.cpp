/*
 * Turns a configured action type into the kind name under which the skill's action is made, and
 * owns the single table in which those names are looked up.
 */
#include "battle/skills/skill_action_kinds.h"

#include "battle/skills/skill_cfg.h"

SkillActionKinds& BattleSkillActionKinds() {
  // Built on the first call, so code running during static initialization can already add kinds to
  // it.
  static SkillActionKinds kinds("skill action kind");
  return kinds;
}

std::string SkillActionKindName(SkillActionType type) {
  switch (type) {
    case SkillActionType::ManYueZhan: return "ManYueZhanSkillAction";
    case SkillActionType::HanBingJian: return "HanBingJianSkillAction";
    case SkillActionType::ChaoXiHaiLang: return "ChaoXiHaiLangSkillAction";
    case SkillActionType::HuoQiu: return "HuoQiuSkillAction";
    case SkillActionType::YinJi: return "YinJiSkillAction";
    case SkillActionType::ZhanMaoTouZhi: return "ZhanMaoTouZhiSkillAction";
    case SkillActionType::FenShen: return "FenShenSkillAction";
    case SkillActionType::SanShe: return "SanSheSkillAction";
    case SkillActionType::LeiYun: return "LeiYunSkillAction";
    case SkillActionType::LeiYunAtk: return "LeiYunAtkSkillAction";
    // Types 0 to 6 share this name, as would a number outside the enumeration.
    default: return "ActiveSkillAction";
  }
}
