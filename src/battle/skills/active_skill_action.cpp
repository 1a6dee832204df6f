#include "battle/skills/active_skill_action.h"

#include <cmath>
#include <stdexcept>

#include "battle/actions.h"
#include "battle/base/battle_log.h"
#include "battle/battle.h"
#include "battle/battle_gone_error.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/rules/battle_property.h"
#include "battle/skills/action_support.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/target_search.h"
#include "battle/units/monster.h"
#include "battle/units/sword.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "battle/units/variable.h"

ActiveSkillAction::ActiveSkillAction(const std::shared_ptr<ActiveSkill>& activeSkill_,
                                     std::shared_ptr<SkillActionCfg> skillActionCfg_)
    : skillActionCfg(std::move(skillActionCfg_)), activeSkill(activeSkill_) {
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
  switch (skillActionCfg->skillTriggerTime) {
    case SkillTriggerTime::OnActionStart:
      skill->OnActionStart.Add([self] {
        if (auto action = self.lock()) action->DoAction();
      });
      break;
    case SkillTriggerTime::OnSkillStart:
      skill->OnSkillStart.Add([self] {
        if (auto action = self.lock()) action->DoAction();
      });
      break;
    case SkillTriggerTime::OnBulletHit:
      skill->OnBulletHit.Add([self](std::shared_ptr<Bullet> bullet, Units list, std::int32_t jumps) {
        if (auto action = self.lock()) action->OnBulletHit(std::move(bullet), std::move(list), jumps);
      });
      break;
    case SkillTriggerTime::OnNormalAttackLand:
    case SkillTriggerTime::OnDead:
      break;
  }
}

void ActiveSkillAction::DoAction() { DoAction(Skill()->targets); }

void ActiveSkillAction::OnBulletHit(std::shared_ptr<Bullet> /*bullet*/, Units targetList, std::int32_t jumpCount) {
  bulletJumpCount = jumpCount;
  DoAction(std::move(targetList));
}

void ActiveSkillAction::DoAction(Units targets) {
  if (!skillActionCfg) return;
  auto skill = Skill();
  if (skillActionCfg->targetFinder && skillActionCfg->targetFinder->findTargetType == FindTargetType::Find) {
    if (skill->targets.Count() == 0) {
      BattleLog::LogError("activeSkil targets.Count == 0");
      return;
    }
    targets = FindTarget(*skillActionCfg->targetFinder, skill->targets[0], Owner()->monsters);
  }
  const SkillActionType type = skillActionCfg->actionType;
  // The named types do their work in their own classes.
  if (type >= SkillActionType::ManYueZhan) return;

  auto caster = Caster();
  const bool crit = RollCrit(*caster);
  // A copy: damage may despawn monsters and change the lists.
  const std::vector<std::shared_ptr<Unit>> aimed = targets.Items();
  for (const auto& target : aimed) {
    if (!target || target->IsDead()) continue;
    switch (type) {
      case SkillActionType::AddBuff:
        AddBuff(target, skillActionCfg->buffArgs);
        break;
      case SkillActionType::Damage:
        if (auto monster = std::dynamic_pointer_cast<Monster>(target)) caster->DamageWithRate(monster, 1, crit);
        break;
      case SkillActionType::DamageWithRate:
        if (auto monster = std::dynamic_pointer_cast<Monster>(target)) {
          caster->DamageWithRate(monster, skillActionCfg->damageWithRateArgs->rate->GetFloatValue(), crit);
        }
        break;
      case SkillActionType::DamageChain:
        if (auto monster = std::dynamic_pointer_cast<Monster>(target)) {
          const float base = skillActionCfg->damageChainArgs->rate->GetFloatValue();
          const auto rate = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(bulletJumpCount)));
          caster->DamageWithRate(monster, rate, crit);
        }
        break;
      case SkillActionType::Spawn:
        if (skillActionCfg->spawnArgs) Spawn(*skillActionCfg->spawnArgs);
        break;
      default:
        break;
    }
  }
}

bool ActiveSkillAction::RollCrit(const Unit& caster) const {
  if (const auto* sword = dynamic_cast<const Sword*>(&caster)) {
    return sword->host && sword->host->towerDef && Owner()->Property().TryCrit(*sword->host->towerDef);
  }
  if (const auto* tower = dynamic_cast<const Tower*>(&caster)) {
    return tower->towerDef && Owner()->Property().TryCrit(*tower->towerDef);
  }
  return false;
}

ActiveSkillAction::Units ActiveSkillAction::FindTarget(const TargetFinder& targetFinder,
                                                       const std::shared_ptr<Unit>& firstSkillTarget,
                                                       const Units& targetList) const {
  engine::Vector2 center{0, 0};
  switch (targetFinder.findArgs->findCenter) {
    case FindCenter::Caster:
      center = target_search::Plane(Caster()->pos);
      break;
    case FindCenter::SkillTarget:
      if (firstSkillTarget) center = target_search::Plane(firstSkillTarget->pos);
      break;
    case FindCenter::Finger:
      break;
  }
  const float range = targetFinder.findArgs->range->GetFloatValue();
  const float limit = range * range;
  const std::int32_t n = targetFinder.findArgs->count->GetIntValue();
  Units found;
  for (const auto& unit : targetList.Items()) {
    if (!unit || unit->IsDead() || !(target_search::PlaneDistanceSquared(*unit, center) < limit)) continue;
    found.Add(unit);
    if (n > 0 && found.Count() == static_cast<std::size_t>(n)) break;
  }
  return found;
}

void ActiveSkillAction::AddBuff(const std::shared_ptr<Unit>& target, const std::shared_ptr<BuffArgs>& buffArgs) {
  if (target && target->buffMgr) target->buffMgr->AddBuff(Caster(), buffArgs);
}

void ActiveSkillAction::Spawn(const SpawnArgs& spawnArgs) {
  auto owner = Owner();
  owner->UnitActions().SpawnSword(std::dynamic_pointer_cast<Tower>(Caster()), spawnArgs.attackRate, spawnArgs.duration);
}

std::shared_ptr<ActiveSkill> ActiveSkillAction::Skill() const {
  auto skill = activeSkill.lock();
  if (!skill) throw std::logic_error("the skill of a skill action is gone");
  return skill;
}

std::shared_ptr<Unit> ActiveSkillAction::Caster() const { return Skill()->Caster(); }

std::shared_ptr<Battle> ActiveSkillAction::Owner() const { return LockBattle(battle); }

float ActiveSkillAction::SkillArgs(std::int32_t i) const { return Skill()->SkillArgs(i); }

std::shared_ptr<Unit> ActiveSkillAction::FirstTarget() const {
  auto skill = Skill();
  return skill->targets.Count() > 0 ? skill->targets[0] : nullptr;
}
