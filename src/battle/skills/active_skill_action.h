// What a skill action is to its skill: an object made per entry of the configuration's
// skillActions, that subscribes to one of the skill's events by the entry's trigger time and
// does its work when it fires. This class is also the generic interpretation of the plain
// action types (buff, damage, damage with a rate, chained damage, swords); the named hero
// actions derive from it (named_skill_actions.h). The kinds register by name in
// SkillActionKinds.
#pragma once

#include <cstdint>
#include <memory>

#include "core/list.h"

class ActiveSkill;
class Battle;
class Bullet;
class Unit;
struct BuffArgs;
struct SkillActionCfg;
struct SpawnArgs;
struct TargetFinder;

class ActiveSkillAction : public std::enable_shared_from_this<ActiveSkillAction> {
 public:
  using Units = core::List<std::shared_ptr<Unit>>;

  ActiveSkillAction(const std::shared_ptr<ActiveSkill>& activeSkill_, std::shared_ptr<SkillActionCfg> skillActionCfg_);
  virtual ~ActiveSkillAction() = default;

  std::shared_ptr<SkillActionCfg> skillActionCfg;
  std::weak_ptr<ActiveSkill> activeSkill;
  std::weak_ptr<Battle> battle;
  std::weak_ptr<Unit> host;
  // Jump count of the last reported projectile hit.
  std::int32_t bulletJumpCount = 0;

  // OnActionStart and OnSkillStart run DoAction, OnBulletHit runs OnBulletHit; the other
  // trigger times subscribe nothing. Called once by the skill after construction; kinds that
  // listen to more of the skill add their subscriptions after the base's.
  virtual void Subscribe();

  // DoAction(the skill's targets).
  virtual void DoAction();
  // Stores the jump count, then DoAction(targetList).
  virtual void OnBulletHit(std::shared_ptr<Bullet> bullet, Units targetList, std::int32_t jumpCount);

  // The generic interpretation over targets: the action finder's re-selection, one critical
  // roll, then the action type's effect on every living target. For the named types only the
  // re-selection (and its error) remains.
  void DoAction(Units targets);
  // Living units of targetList strictly within the finder's range of its centre (the caster,
  // firstSkillTarget or the origin), in list order, at most its count (no limit for 0 or less).
  Units FindTarget(const TargetFinder& targetFinder, const std::shared_ptr<Unit>& firstSkillTarget,
                   const Units& targetList) const;
  // The buff from the caster on target; nothing for a target without a buff manager.
  void AddBuff(const std::shared_ptr<Unit>& target, const std::shared_ptr<BuffArgs>& buffArgs);
  // One sword of the caster tower (none, logged, for another caster).
  void Spawn(const SpawnArgs& spawnArgs);

 protected:
  // The owner skill, the caster and the battle; std::logic_error (or BattleGoneError) once gone.
  std::shared_ptr<ActiveSkill> Skill() const;
  std::shared_ptr<Unit> Caster() const;
  std::shared_ptr<Battle> Owner() const;
  // The skill's per-level argument i.
  float SkillArgs(std::int32_t i) const;
  // The first of the skill's targets, or null when it has none.
  std::shared_ptr<Unit> FirstTarget() const;

 private:
  bool RollCrit(const Unit& caster) const;
};
