// An active skill of a unit: its shared configuration, its cooldown and attack counter, its
// level and current targets, and the action objects that do the work when its events fire.
// The stand state polls IsValid every step; the skill state then drives a cast through
// StartSkill, StartAction (twice for a combo) and EndSkill. Projectiles report their hits back
// through DispatchBulletHit.
//
// Made with Create, which runs the second construction phase (the actions subscribe to the
// skill, which must already be held by a shared pointer).
#pragma once

#include <cstdint>
#include <memory>

#include "battle/base/i_bullet_hit.h"
#include "core/event.h"
#include "core/list.h"
#include "platform/engine/vector2.h"

class ActiveSkillAction;
class ActiveSkillCfg;
class Battle;
class Bullet;
class Unit;
struct SkillDefine;
struct TargetFinder;

class ActiveSkill : public IBulletHit, public std::enable_shared_from_this<ActiveSkill> {
 public:
  // A skill of kind T (ActiveSkill or a subclass) for the unit, fully built. Throws
  // std::invalid_argument when the record has no active configuration, and std::logic_error
  // for an AttackCount skill on a unit without a normal attack.
  template <typename T = ActiveSkill>
  static std::shared_ptr<T> Create(const std::shared_ptr<Unit>& unit, std::shared_ptr<SkillDefine> skillDefine) {
    auto skill = std::make_shared<T>(unit, std::move(skillDefine));
    skill->Init();
    return skill;
  }

  // The first construction phase: state, configuration and the first cooldown. Use Create.
  ActiveSkill(const std::shared_ptr<Unit>& unit_, std::shared_ptr<SkillDefine> skillDefine);
  ~ActiveSkill() override;

  std::shared_ptr<ActiveSkillCfg> activeSkillCfg;
  std::shared_ptr<SkillDefine> skillDef;
  std::weak_ptr<Battle> battle;
  // The caster; it owns the skill.
  std::weak_ptr<Unit> unit;
  core::List<std::shared_ptr<Unit>> targets;
  // Remaining cooldown in seconds; may go below 0.
  float cd = 0;
  // Normal attacks started by the caster since this skill was last cast.
  std::int32_t normalAttackCount = 0;
  std::int32_t skillRandomRate = 0;
  core::List<std::shared_ptr<ActiveSkillAction>> actions;

  core::Event<> OnActionStart;
  core::Event<> OnSkillStart;
  core::Event<> OnSkillEnd;
  core::Event<std::shared_ptr<Bullet>, core::List<std::shared_ptr<Unit>>, std::int32_t> OnBulletHit;

  // 0 disables the skill; selects the entry of the skill arguments.
  std::int32_t Level() const { return level_; }
  void SetLevel(std::int32_t value) { level_ = value; }

  // One cooldown tick of a battle step.
  void Update();
  bool IsValid();
  bool IsStateValid();
  bool IsTargetValid();
  bool TryTriggerSkill();
  virtual void ResetCd();
  bool CheckTarget(core::List<std::shared_ptr<Unit>> targetsNow, const TargetFinder& targetFinder);
  // The skill's own search over targetList: range with the caster's bonuses, the towers'
  // target flags and the finder's count, in the order of targetList.
  core::List<std::shared_ptr<Unit>> FindTarget(const TargetFinder& targetFinder,
                                               const core::List<std::shared_ptr<Unit>>& targetList) const;
  // The plain positional search (living units strictly within range, at most 100).
  static core::List<std::shared_ptr<Unit>> FindTarget(engine::Vector2 center, float range,
                                                      const core::List<std::shared_ptr<Unit>>& targetsIn);

  virtual void StartSkill();
  virtual void StartAction();
  void EndSkill();
  void DispatchBulletHit(std::shared_ptr<Bullet> bullet, core::List<std::shared_ptr<Unit>> targetsHit,
                         std::int32_t bulletJumpCount) override;
  void OnNormalAttackStart() { ++normalAttackCount; }
  // Entry Level - 1 of SkillArgs1 (index 1), SkillArgs2 (2) or SkillArgs3 (any other);
  // std::out_of_range naming the skill when the level is beyond the list.
  float SkillArgs(std::int32_t skillIndex) const;

  // The caster; throws std::logic_error once it is gone.
  std::shared_ptr<Unit> Caster() const;

 protected:
  // The second construction phase: one action per configured entry, and the attack counter's
  // link to the caster's normal attack.
  virtual void Init();
  // The skill's own finder, checked and refreshed.
  bool FindTargets(const TargetFinder& finder);
  float SearchRadius(const Unit& caster, const TargetFinder& finder) const;

 private:
  std::int32_t level_ = 1;
  // The subscription to the normal attack's OnNormalAttackStart, for AttackCount skills.
  std::weak_ptr<ActiveSkill> countedAttack_;
  std::uint64_t countedAttackId_ = 0;
};
