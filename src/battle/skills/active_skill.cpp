/*
 * Runs one skill of a unit from cooldown to projectile hits. Init builds the configured actions
 * and hooks them to the skill's events; Update then lowers the cooldown, and IsValid asks in turn
 * for level, trigger and targets. A cast goes through StartSkill, StartAction and EndSkill, which
 * raise events that the actions answer, and DispatchBulletHit passes hits on to them. The target
 * list filled by IsValid is what StartAction aims at, so the check must come before the cast.
 */
#include "battle/skills/active_skill.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_define.h"
#include "battle/base/battle_log.h"
#include "battle/battle.h"
#include "battle/pool/ez_pool.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/rules/battle_property.h"
#include "battle/skills/active_skill_action.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/skill_action_kinds.h"
#include "battle/skills/skill_cfg.h"
#include "battle/skills/target_search.h"
#include "battle/units/god.h"
#include "battle/units/lei_yun.h"
#include "battle/units/monster.h"
#include "battle/units/tower.h"
#include "battle/units/unit.h"
#include "battle/units/variable.h"
#include "platform/engine/random_source.h"
#include "platform/engine/transform.h"
#include "table/records/monster_define.h"
#include "table/records/skill_define.h"
#include "table/records/tower_define.h"

// The record is moved into the member first, so the checks read skillDef and not the emptied
// parameter.
ActiveSkill::ActiveSkill(const std::shared_ptr<Unit>& unit_, std::shared_ptr<SkillDefine> skillDefine)
    : skillDef(std::move(skillDefine)), unit(unit_) {
  if (!unit_) throw std::invalid_argument("an active skill needs its caster");
  if (!skillDef) throw std::invalid_argument("an active skill needs its skill record");
  battle = unit_->battle;
  activeSkillCfg = skillDef->ActiveSkillCfg();
  if (!activeSkillCfg) {
    throw std::invalid_argument("skill " + std::to_string(skillDef->Id) + " has no active configuration (" + skillDef->Cfg + ")");
  }
}

ActiveSkill::~ActiveSkill() {
  // The normal attack may already be gone, in which case there is nothing to remove. The handler
  // holds the skill weakly, so this keeps dead handlers from piling up and is not what prevents a
  // dangling call.
  if (auto attack = std::dynamic_pointer_cast<NormalAttack>(countedAttack_.lock())) {
    attack->OnNormalAttackStart.Remove(countedAttackId_);
  }
}

// The first cooldown is set here and not in the constructor, because ResetCd is virtual and tests
// whether this is a NormalAttack; during the base constructor the object would still count as a
// plain ActiveSkill.
void ActiveSkill::Init() {
  // Every skill but the normal attack starts with a full cooldown.
  if (!activeSkillCfg->isNormalAttack) ResetCd();
  SkillActionKinds& kinds = BattleSkillActionKinds();
  for (const auto& entry : activeSkillCfg->skillActions.Items()) {
    if (!entry) continue;
    const std::string kind = SkillActionKindName(entry->actionType);
    // An unknown kind is logged and skipped, so the skill still works with its other actions.
    if (!kinds.Has(kind)) {
      BattleLog::LogError("skill", skillDef->Id, "has no action kind", kind);
      continue;
    }
    std::shared_ptr<ActiveSkillAction> action = kinds.Create(kind, shared_from_this(), entry);
    if (!action) continue;
    action->Subscribe();
    // This list keeps the action alive. The event handlers hold it weakly, so without this line it
    // would be destroyed at the end of the loop pass and never fire.
    actions.Add(std::move(action));
  }
  if (activeSkillCfg->skillTriggleType == SkillTriggleType::AttackCount) {
    // The caster's normal attack must be in place before a skill that counts attacks is created.
    auto attack = std::dynamic_pointer_cast<NormalAttack>(Caster()->normalAttack);
    if (!attack) {
      throw std::logic_error("skill " + std::to_string(skillDef->Id) + " counts normal attacks, but its caster has none");
    }
    std::weak_ptr<ActiveSkill> self = weak_from_this();
    countedAttackId_ = attack->OnNormalAttackStart.Add([self] {
      if (auto skill = self.lock()) skill->OnNormalAttackStart();
    });
    countedAttack_ = attack;
  }
}

std::shared_ptr<Unit> ActiveSkill::Caster() const {
  auto caster = unit.lock();
  if (!caster) throw std::logic_error("the caster of skill " + std::to_string(skillDef->Id) + " is gone");
  return caster;
}

void ActiveSkill::Update() {
  auto caster = Caster();
  if (auto* tower = dynamic_cast<Tower*>(caster.get())) {
    // A tower's speed bonuses make the cooldown run faster: with a rate of 0.5 and an attackSpeed
    // of 0.25, each step takes off 1.75 frame lengths.
    cd -= BattleDefine::FrameLen * ((tower->AttackSpeedRate() + 1) + tower->attackSpeed);
  } else {
    cd -= BattleDefine::FrameLen;
  }
}

void ActiveSkill::ResetCd() {
  auto caster = Caster();
  auto* god = dynamic_cast<God*>(caster.get());
  const bool isNormal = dynamic_cast<NormalAttack*>(this) != nullptr;
  // A god's normal attack and random skills follow the god's own attack interval; its other skills
  // use the configured cooldown.
  if (god != nullptr && (activeSkillCfg->skillTriggleType == SkillTriggleType::Random || isNormal)) {
    cd = god->attackCd;
  } else {
    cd = activeSkillCfg->cd->GetFloatValue();
  }
}

// The order matters: the tests stop at the first failure, so a disabled skill never rolls its
// chance, and targets are searched for only once the trigger is ready. This is more than a query,
// since it can reset the cooldown and replace the targets.
bool ActiveSkill::IsValid() { return level_ != 0 && IsStateValid() && IsTargetValid(); }

bool ActiveSkill::IsStateValid() {
  switch (activeSkillCfg->skillTriggleType) {
    case SkillTriggleType::Cd:
      return cd <= 0;
    case SkillTriggleType::AttackCount:
      // The count is not used up here; it stays at or above the limit until StartSkill sets it to
      // 0.
      return normalAttackCount >= activeSkillCfg->attackCount->GetIntValue();
    case SkillTriggleType::Random:
      return cd <= 0 && TryTriggerSkill();
  }
  return false;
}

bool ActiveSkill::TryTriggerSkill() {
  // Reset before the roll, so a failed roll also waits a full cooldown before the next try instead
  // of rolling again on the next step.
  ResetCd();
  // The roll passes when it is below the rate, so a rate of 0 never passes.
  return engine::RandomSource::Shared().Range(0, 100) < activeSkillCfg->randomRate->GetIntValue();
}

bool ActiveSkill::IsTargetValid() {
  const TargetFinder& finder = *activeSkillCfg->targetFinder;
  switch (finder.findTargetType) {
    case FindTargetType::Caster:
      if (targets.Count() == 0) targets.Add(Caster());
      return true;
    case FindTargetType::NormalAttackTargets: {
      auto attack = Caster()->normalAttack;
      // Asking the normal attack also refreshes its targets, so they must be taken over after this
      // call.
      if (!attack || !attack->IsTargetValid()) return false;
      targets = attack->targets;
      return true;
    }
    case FindTargetType::Find:
      return FindTargets(finder);
    case FindTargetType::SkillTargets:
      break;
  }
  // SkillTargets has no search of its own here: it is logged and then treated like Find.
  BattleLog::LogError("skill", skillDef->Id, "finds targets by type", static_cast<std::int32_t>(finder.findTargetType));
  return FindTargets(finder);
}

bool ActiveSkill::FindTargets(const TargetFinder& finder) {
  // Current targets are kept while they still satisfy the finder, so a unit does not switch
  // targets on each check. Otherwise the battle's monsters are searched afresh; with the battle
  // gone, the list becomes empty.
  if (!CheckTarget(targets, finder)) {
    auto owner = battle.lock();
    targets = owner ? FindTarget(finder, owner->monsters) : core::List<std::shared_ptr<Unit>>();
  }
  return targets.Count() > 0;
}

bool ActiveSkill::CheckTarget(core::List<std::shared_ptr<Unit>> targetsNow, const TargetFinder& targetFinder) {
  targetsNow.RemoveAll([](const std::shared_ptr<Unit>& target) { return !target || target->IsDead(); });
  // A count of 0 or less asks for no limit; at least one target must remain to keep them.
  const std::int32_t wanted = targetFinder.findArgs->count->GetIntValue();
  const std::size_t n = wanted < 1 ? 1 : static_cast<std::size_t>(wanted);
  // With a count of 3 and two targets left alive, the check fails here and the caller searches
  // again.
  if (targetsNow.Count() < n) return false;
  core::List<std::shared_ptr<Unit>> still = FindTarget(targetFinder, targetsNow);
  return still.Count() >= n;
}

// A tower's radius is a sum: a range of 3, a god bonus of 0.5 and a RangeRate of 0.25 give 3.75.
// Gods and LeiYun bring their own range. Other units get 0, and as the distance test is strict,
// they find nothing.
float ActiveSkill::SearchRadius(const Unit& caster, const TargetFinder& finder) const {
  if (const auto* tower = dynamic_cast<const Tower*>(&caster)) {
    float bonus = 0;
    if (auto owner = battle.lock(); owner && owner->battleProperty) {
      owner->battleProperty->godAdditionalTowerRange.TryGetValue(tower->towerKind, bonus);
    }
    return finder.findArgs->range->GetFloatValue() + bonus + tower->RangeRate();
  }
  if (const auto* god = dynamic_cast<const God*>(&caster)) return god->range;
  if (const auto* cloud = dynamic_cast<const LeiYun*>(&caster)) return cloud->range;
  return 0;
}

core::List<std::shared_ptr<Unit>> ActiveSkill::FindTarget(const TargetFinder& targetFinder,
                                                          const core::List<std::shared_ptr<Unit>>& targetList) const {
  core::List<std::shared_ptr<Unit>> found;
  auto caster = Caster();
  engine::Vector2 center{0, 0};
  switch (targetFinder.findArgs->findCenter) {
    case FindCenter::Caster:
      center = target_search::Plane(caster->pos);
      break;
    case FindCenter::SkillTarget:
      // The centre is the first entry of the list being searched, so it depends on that list's
      // order; an empty list or a null first entry finds nothing.
      if (targetList.Count() == 0 || !targetList[0]) return found;
      center = target_search::Plane(targetList[0]->pos);
      break;
    case FindCenter::Finger:
      break;
  }
  const float r = SearchRadius(*caster, targetFinder);
  // Squared distances are compared, which avoids a square root. With a radius of 3 the limit is 9,
  // and a target exactly 3 away is out of range.
  const float limit = r * r;
  const std::int32_t n = targetFinder.findArgs->count->GetIntValue();
  const auto* tower = dynamic_cast<const Tower*>(caster.get());
  for (const auto& candidate : targetList.Items()) {
    if (!candidate || candidate->IsDead()) continue;
    if (tower != nullptr && tower->towerDef) {
      if (const auto* monster = dynamic_cast<const Monster*>(candidate.get()); monster && monster->monsterDef) {
        // The flags are bit masks that must share a bit: a tower flag of 3 accepts monster flags 1
        // and 2, while a flag of 1 rejects 2. The test is skipped when either record is missing.
        if ((tower->towerDef->TargetFlag & monster->monsterDef->Flag) == 0) continue;
      }
    }
    if (target_search::PlaneDistanceSquared(*candidate, center) < limit) {
      found.Add(candidate);
      // The search stops at the first n matches in list order, which need not be the nearest. A
      // count of 0 or less never stops it.
      if (n > 0 && found.Count() == static_cast<std::size_t>(n)) break;
    }
  }
  return found;
}

core::List<std::shared_ptr<Unit>> ActiveSkill::FindTarget(engine::Vector2 center, float range,
                                                          const core::List<std::shared_ptr<Unit>>& targetsIn) {
  return target_search::InRange(center, range, targetsIn);
}

void ActiveSkill::StartSkill() {
  // Cooldown and counter are reset before the event, so actions run by OnSkillStart already see
  // the new cycle.
  ResetCd();
  normalAttackCount = 0;
  if (!skillDef->Sfx.empty()) {
    auto owner = battle.lock();
    engine::Transform* root = owner ? owner->poolRoot.Get() : nullptr;
    EzPool::TryPlaySound(skillDef->Sfx, root != nullptr ? root->GetSceneObject() : nullptr);
  }
  OnSkillStart.Raise();
}

void ActiveSkill::StartAction() {
  // Actions come before the projectiles, so targets they change are the ones aimed at below. A
  // bulletId of 0 means the skill works through its actions alone.
  OnActionStart.Raise();
  if (activeSkillCfg->bulletId == 0) return;
  auto owner = battle.lock();
  if (!owner || !owner->bulletMgr) return;
  auto caster = Caster();
  // A copy: the projectiles' reports may change the targets.
  const std::vector<std::shared_ptr<Unit>> aimed = targets.Items();
  for (const auto& target : aimed) {
    // The skill passes itself along as the receiver of the projectile's hit reports.
    owner->bulletMgr->CreateBullet(caster, target, shared_from_this(), activeSkillCfg->bulletId);
  }
}

void ActiveSkill::EndSkill() { OnSkillEnd.Raise(); }

void ActiveSkill::DispatchBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> targetsHit,
                                    std::int32_t bulletJumpCount) {
  OnBulletHit.Raise(std::move(bullet), std::move(targetsHit), bulletJumpCount);
}

float ActiveSkill::SkillArgs(std::int32_t skillIndex) const {
  const core::List<float>& args =
      skillIndex == 1 ? skillDef->SkillArgs1 : (skillIndex == 2 ? skillDef->SkillArgs2 : skillDef->SkillArgs3);
  // Levels count from 1, so level 2 reads entry 1. The lower bound keeps level 0, a disabled
  // skill, from indexing before the first entry.
  if (level_ < 1 || static_cast<std::size_t>(level_) > args.Count()) {
    throw std::out_of_range("skill " + std::to_string(skillDef->Id) + " has no argument " + std::to_string(skillIndex) +
                            " for level " + std::to_string(level_));
  }
  return args[static_cast<std::size_t>(level_ - 1)];
}
