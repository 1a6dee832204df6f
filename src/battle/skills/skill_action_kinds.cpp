#include "battle/skills/skill_action_kinds.h"

#include <utility>

#include "battle/skills/active_skill_action.h"
#include "battle/skills/named_skill_actions.h"
#include "battle/skills/skill_cfg.h"

namespace {

template <typename Kind>
void AddKind(SkillActionKinds& kinds, SkillActionType type) {
  kinds.Add(SkillActionKindName(type), [](std::shared_ptr<ActiveSkill> skill, std::shared_ptr<SkillActionCfg> cfg) {
    return std::static_pointer_cast<ActiveSkillAction>(std::make_shared<Kind>(skill, std::move(cfg)));
  });
}

}  // namespace

void RegisterSkillActionKinds(SkillActionKinds& kinds) {
  using T = SkillActionType;
  AddKind<ActiveSkillAction>(kinds, T::AddBuff);
  AddKind<ManYueZhanSkillAction>(kinds, T::ManYueZhan);
  AddKind<HanBingJianSkillAction>(kinds, T::HanBingJian);
  AddKind<ChaoXiHaiLangSkillAction>(kinds, T::ChaoXiHaiLang);
  AddKind<HuoQiuSkillAction>(kinds, T::HuoQiu);
  AddKind<YinJiSkillAction>(kinds, T::YinJi);
  AddKind<ZhanMaoTouZhiSkillAction>(kinds, T::ZhanMaoTouZhi);
  AddKind<FenShenSkillAction>(kinds, T::FenShen);
  AddKind<SanSheSkillAction>(kinds, T::SanShe);
  AddKind<LeiYunSkillAction>(kinds, T::LeiYun);
  AddKind<LeiYunAtkSkillAction>(kinds, T::LeiYunAtk);
}

SkillActionKinds& BattleSkillActionKinds() {
  static SkillActionKinds kinds = [] {
    SkillActionKinds table("skill action kind");
    RegisterSkillActionKinds(table);
    return table;
  }();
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
    default: return "ActiveSkillAction";
  }
}
