/*
 * Gives units their shared behaviour: acquiring skills, casting them and dealing damage. AddSkill
 * sorts a skill into the active or passive list; each step the state machine runs first, and its
 * stand state comes back through UpdateStandState to pick a skill and move the machine to the
 * skill state. Skills and buffs are reached through link tables of functions. DamageWithRate turns
 * a hit into lost life and reports it to the battle's events.
 */
#include "battle/units/unit.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_event.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/battle.h"
#include "battle/battle_gone_error.h"
#include "battle/rules/battle_property.h"
#include "battle/units/fixed_point.h"
#include "battle/units/god.h"
#include "battle/units/monster.h"
#include "battle/units/skill_links.h"
#include "battle/units/state_machine.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "battle/units/unit_view.h"
#include "battle/base/battle_random.h"
#include "platform/engine/transform.h"
#include "table/config.h"
#include "table/records/god_define.h"
#include "table/records/skill_define.h"
#include "table/records/tower_define.h"

namespace {

// The size check comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The active skill class chosen by the configuration file's name.
std::string_view ActiveKindOf(const std::string& cfg) {
  if (cfg == "puluomixiusi_skill_1.abi") return "YunShiActiveSkill";
  if (cfg == "zhousi_skill_1.abi") return "LeiBaoActiveSkill";
  return "ActiveSkill";
}

}  // namespace

Unit::Unit(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

void Unit::Init() {
  // Without a registered maker the unit simply has no buff manager, which is why Update tests for
  // it.
  if (Buffs().make) buffMgr = Buffs().make(*this);
}

std::shared_ptr<Battle> Unit::Owner() const { return LockBattle(battle); }

void Unit::SetViewPos(engine::Vector3 p) {
  if (UnitView* shown = view.Get()) shown->GetTransform().SetLocalPosition(p);
}

void Unit::Update() {
  if (fsm) fsm->Update();
  const SkillLinks& links = Skills();
  // The count is read again on every pass, so a skill added during the loop is updated in the same
  // step.
  for (std::size_t i = 0; i < activeSkills.Count(); ++i) {
    // Held for the call: a skill may change the list.
    if (std::shared_ptr<ActiveSkill> skill = activeSkills[i]) CallLink(links.update, "ActiveSkill.Update", *skill);
  }
  if (buffMgr) CallLink(Buffs().update, "BuffMgr.Update", *buffMgr);
}

// True means that the skill was valid and the change to the skill state was requested. The skill
// travels as the state's first argument.
bool Unit::TryCast(const std::shared_ptr<ActiveSkill>& skill) {
  if (!skill || !CallLink(Skills().isValid, "ActiveSkill.IsValid", *skill)) return false;
  RequireMember(fsm, "Unit.fsm").ChangeState(AllState::Skill, StateArgs{skill});
  return true;
}

bool Unit::CastFirstValid(const core::List<std::shared_ptr<ActiveSkill>>& list) {
  const std::size_t n = list.Count();
  // Returning before the draw means that an empty list uses up no random number.
  if (n == 0) return false;
  const int r = Owner()->Random().Range(0, static_cast<int>(n));
  for (std::size_t k = 0; k < n; ++k) {
    // With three skills and r = 2 the order is 2, 0, 1, so each skill is tried at most once.
    if (TryCast(list[(static_cast<std::size_t>(r) + k) % n])) return true;
  }
  return false;
}

void Unit::UpdateStandState() { CastFirstValid(activeSkills); }

void Unit::AddSkill(std::int32_t skillId) {
  const auto& def = Owner()->Tables().GetSkillById(skillId);
  // A missing record is logged and then thrown, which also ends the Init that asked for the skill.
  if (!def) {
    BattleLog::LogError("unit refused: no skill", skillId);
    throw std::invalid_argument("no SkillDefine with id " + std::to_string(skillId));
  }
  if (EndsWith(def->Cfg, ".abi")) {
    AddActiveSkill(skillId);
  } else {
    AddPassiveSkill(skillId);
  }
}

void Unit::AddActiveSkill(std::int32_t skillId) {
  const SkillLinks& links = Skills();
  if (CallLink(links.isNormalAttack, "the skill configuration", skillId)) {
    // The normal attack is one object held in two places, so the loop over activeSkills updates it
    // too. Adding another normal attack replaces this pointer but leaves the earlier one in the
    // list.
    normalAttack = CallLink(links.makeActive, "the active skill kinds", "NormalAttack", *this, skillId);
    activeSkills.Add(normalAttack);
    return;
  }
  const auto& def = Owner()->Tables().GetSkillById(skillId);
  const std::string cfg = def ? def->Cfg : std::string();
  activeSkills.Add(CallLink(links.makeActive, "the active skill kinds", ActiveKindOf(cfg), *this, skillId));
}

void Unit::AddPassiveSkill(std::int32_t skillId) {
  passiveSkills.Add(CallLink(Skills().makePassive, "the passive skills", *this, skillId));
}

void Unit::DamageWithRate(const std::shared_ptr<Monster>& target, float rate, bool isCrit) {
  if (!target || target->IsDead()) return;
  // The tower that gets the credit: the unit itself, or the host when a sword strikes. Other units
  // leave it null.
  std::shared_ptr<Tower> creditor;
  if (dynamic_cast<Tower*>(this) != nullptr) {
    creditor = std::static_pointer_cast<Tower>(shared_from_this());
  } else if (auto* sword = dynamic_cast<Sword*>(this)) {
    creditor = sword->host;
  }
  const auto* god = dynamic_cast<const God*>(this);
  auto owner = Owner();

  float crit = 1000;
  // Only hits credited to a tower are scaled by critical damage. For others the factor stays at
  // 1000, though isCrit is still passed on to the target.
  if (creditor && isCrit) crit = owner->Property().GetCritDamage(creditor->towerKind) * 1000;

  const auto* attacker = dynamic_cast<const IAttackable*>(this);
  // A unit that is not IAttackable has no attack power and deals no damage.
  if (attacker == nullptr) return;

  // Both factors are in thousandths, hence the two divisions. A power of 200 with a scaled rate of
  // 1500 and a crit of 2000 gives 200 × 1500 × 2000 ÷ 1000 ÷ 1000 = 600.
  const core::BigInteger damage =
      attacker->AttackPower() * fixed_point::Scaled(rate) * fixed_point::Trunc(crit) / 1000 / 1000;
  target->ChangeLife(-damage, isCrit);

  if (creditor && creditor->towerDef) {
    // Reports the computed damage, not the life the target had left; the flag is true for a
    // tower's type and false for a god's id.
    owner->Events().DispatchDamage(creditor->towerDef->Type, true, damage);
  } else if (god != nullptr && god->godDef) {
    owner->Events().DispatchDamage(god->godDef->Id, false, damage);
  }
}
