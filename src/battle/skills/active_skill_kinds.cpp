/*
 * Connects units to skills without units knowing the skill classes. A by-name table holds one
 * factory per active skill kind, and a set of callbacks in SkillLinks lets units create, drive and
 * query skills. When a unit asks for a skill, its id is resolved to a record in the caster's
 * battle tables, and the factory of the given kind builds the object from caster and record. The
 * remaining callbacks forward to the skill they are handed or read its configuration.
 */
#include "battle/skills/active_skill_kinds.h"

#include <stdexcept>
#include <string>

#include "battle/battle.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/skill_cfg.h"
#include "battle/units/skill_links.h"
#include "battle/units/variable.h"
#include "battle/units/unit.h"
#include "table/config.h"
#include "table/records/skill_define.h"

namespace {

// The cast to the base pointer gives each kind's factory the same result type, which is what lets
// different classes share one table.
template <typename Kind>
void AddKind(ActiveSkillKinds& kinds, std::string name) {
  kinds.Add(std::move(name), [](std::shared_ptr<Unit> caster, std::shared_ptr<SkillDefine> record) {
    return std::static_pointer_cast<ActiveSkill>(ActiveSkill::Create<Kind>(caster, std::move(record)));
  });
}

// The skill record of that id in the caster's tables; throws std::invalid_argument without one.
std::shared_ptr<SkillDefine> RecordOf(const Config& tables, std::int32_t skillId) {
  std::shared_ptr<SkillDefine> record = tables.GetSkillById(skillId);
  if (!record) throw std::invalid_argument("no SkillDefine with id " + std::to_string(skillId));
  return record;
}

const ActiveSkillCfg& CfgOf(const ActiveSkill& skill) { return *skill.activeSkillCfg; }

}  // namespace

// The static is filled on the first call and returned by reference, so kinds added later by a
// caller stay in the table.
ActiveSkillKinds& BattleActiveSkillKinds() {
  static ActiveSkillKinds kinds = [] {
    ActiveSkillKinds table("active skill kind");
    AddKind<ActiveSkill>(table, "ActiveSkill");
    AddKind<NormalAttack>(table, "NormalAttack");
    return table;
  }();
  return kinds;
}

void RegisterBattleSkills() {
  // Starts from the links Skills() returns, so a link not assigned below keeps its value from
  // there.
  SkillLinks links = Skills();
  // Only an id is given here, with no caster to reach a battle through, so the global tables are
  // used. A record without an active configuration answers false, while an unknown id throws.
  links.isNormalAttack = [](std::int32_t skillId) {
    const auto& tables = Config::Instance();
    if (!tables) throw std::logic_error("the config tables are not loaded");
    auto cfg = RecordOf(*tables, skillId)->ActiveSkillCfg();
    return cfg && cfg->isNormalAttack;
  };
  // The caster must already be owned by a shared_ptr, or shared_from_this throws.
  links.makeActive = [](std::string_view kind, Unit& caster, std::int32_t skillId) {
    return BattleActiveSkillKinds().Create(kind, caster.shared_from_this(), RecordOf(caster.Owner()->Tables(), skillId));
  };
  links.update = [](ActiveSkill& skill) { skill.Update(); };
  links.isValid = [](ActiveSkill& skill) { return skill.IsValid(); };
  links.isStateValid = [](ActiveSkill& skill) { return skill.IsStateValid(); };
  links.startSkill = [](ActiveSkill& skill) { skill.StartSkill(); };
  links.startAction = [](ActiveSkill& skill) { skill.StartAction(); };
  links.endSkill = [](ActiveSkill& skill) { skill.EndSkill(); };
  links.setLevel = [](ActiveSkill& skill, std::int32_t level) { skill.SetLevel(level); };
  // The values are read anew on each call, so the range reflects the variable's value at that
  // moment.
  links.cast = [](const ActiveSkill& skill) {
    const ActiveSkillCfg& cfg = CfgOf(skill);
    return SkillCast{cfg.anim, cfg.skillTime, cfg.skillActionTime, cfg.isCombo, cfg.isNormalAttack,
                     cfg.targetFinder->findArgs->range->GetFloatValue()};
  };
  links.skillId = [](const ActiveSkill& skill) { return skill.skillDef->Id; };
  links.targets = [](ActiveSkill& skill) { return skill.targets; };
  links.setTargets = [](ActiveSkill& skill, core::List<std::shared_ptr<Unit>> list) { skill.targets = std::move(list); };
  // The pointer stays owned by the skill's configuration, so it must not be deleted or outlive it.
  // Names other than these three give null.
  links.variable = [](ActiveSkill& skill, std::string_view name) -> Variable* {
    const ActiveSkillCfg& cfg = CfgOf(skill);
    if (name == "cd") return cfg.cd.get();
    if (name == "attackCount") return cfg.attackCount.get();
    if (name == "randomRate") return cfg.randomRate.get();
    return nullptr;
  };
  RegisterSkillLinks(std::move(links));
}
