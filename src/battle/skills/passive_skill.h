// A passive skill: it never casts, it listens to events of its unit and reacts. Made from a
// ".pbi" configuration; each configured action of a passive type becomes one action object
// (passive_skill_actions.h), other types make none.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class Battle;
class PassiveSkillCfg;
class Unit;
struct SkillActionCfg;
struct SkillDefine;

class PassiveSkillAction;

class PassiveSkill : public std::enable_shared_from_this<PassiveSkill> {
 public:
  // The skill with its actions subscribed. Throws std::invalid_argument when the record has no
  // passive configuration (a wrong extension is also logged "cfg extension is wrong"), and
  // std::logic_error for a focus passive on a unit without a normal attack.
  static std::shared_ptr<PassiveSkill> Create(const std::shared_ptr<Unit>& unit, std::shared_ptr<SkillDefine> skillDef);

  // The first construction phase; use Create.
  PassiveSkill(const std::shared_ptr<Unit>& unit_, std::shared_ptr<SkillDefine> skillDef_);

  // The unit owns the skill.
  std::weak_ptr<Unit> unit;
  std::weak_ptr<Battle> battle;
  std::shared_ptr<SkillDefine> skillDef;
  std::shared_ptr<PassiveSkillCfg> passiveSkillCfg;
  core::List<std::shared_ptr<PassiveSkillAction>> actions;

 private:
  void Init();
};

class PassiveSkillAction : public std::enable_shared_from_this<PassiveSkillAction> {
 public:
  PassiveSkillAction(const std::shared_ptr<PassiveSkill>& passiveSkill_, std::shared_ptr<SkillActionCfg> skillActionCfg_);
  virtual ~PassiveSkillAction() = default;

  std::weak_ptr<PassiveSkill> passiveSkill;
  std::shared_ptr<SkillActionCfg> skillActionCfg;

  // Hooks the action to its unit's events; run once by the skill after construction.
  virtual void Subscribe() {}
};
