// What a skill action is to its skill: an object made per entry of the configuration's
// skillActions, that subscribes to one of the skill's events by the entry's trigger time and
// does its work when it fires. The kinds (the generic interpretation and the named actions)
// register by name in SkillActionKinds; this base holds the subscription.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class ActiveSkill;
class Battle;
class Bullet;
class Unit;
struct SkillActionCfg;

class ActiveSkillAction : public std::enable_shared_from_this<ActiveSkillAction> {
 public:
  ActiveSkillAction(const std::shared_ptr<ActiveSkill>& activeSkill_, std::shared_ptr<SkillActionCfg> skillActionCfg_);
  virtual ~ActiveSkillAction() = default;

  std::shared_ptr<SkillActionCfg> skillActionCfg;
  std::weak_ptr<ActiveSkill> activeSkill;
  std::weak_ptr<Battle> battle;
  std::weak_ptr<Unit> host;
  // Jump count of the last reported projectile hit.
  std::int32_t bulletJumpCount = 0;

  // OnActionStart and OnSkillStart run DoAction, OnBulletHit runs OnBulletHit; the other
  // trigger times subscribe nothing. Called once by the skill after construction.
  void Subscribe();

  virtual void DoAction() = 0;
  // Stores the jump count; the kinds then act on targetList.
  virtual void OnBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> targetList,
                           std::int32_t jumpCount);
};
