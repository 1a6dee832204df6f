// The named hero actions: the special behaviour of particular hero skills, with their geometry,
// timings and effects written here; a configuration only picks the class (its action type),
// the event and the per-level arguments. Each registers as "<Type>SkillAction".
//
// Delayed parts run on the battle timer; their callbacks hold the caster and the values taken
// at cast time, so they run even if the caster has died meanwhile.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/skills/active_skill_action.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class God;

// Full-moon slash: the caster's view jumps to the first target, five area hits follow, and the
// view comes back when the cast ends.
class ManYueZhanSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  static constexpr float range = 2.5f;
  static constexpr std::int32_t damgeCount = 5;
  void Subscribe() override;
  void DoAction() override;
};

// Frost arrow: a pillar, a hit and a slow on the first target.
class HanBingJianSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  void DoAction() override;
};

// Tidal wave: every unit a projectile reports is hit and knocked back.
class ChaoXiHaiLangSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  void OnBulletHit(std::shared_ptr<Bullet> bullet, Units targetList, std::int32_t jumpCount) override;
};

// Fireball: an impact around the first target, then ten burns a second apart.
class HuoQiuSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  static constexpr std::int32_t kBurns = 10;
  void DoAction() override;
  // One burn around center with SkillArgs(2); schedules the next, or returns fire to its pool
  // after the last.
  void Burning(engine::Vector3 center, engine::Ref<engine::SceneObject> fire, std::int32_t burningTimes);

 private:
  // The same with the rate taken at cast time, which the scheduled burns keep.
  void Burn(engine::Vector3 center, engine::Ref<engine::SceneObject> fire, std::int32_t burningTimes, float rate);
};

// Mark: the caster stacks buff 21 on itself.
class YinJiSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  static constexpr std::int32_t buffId = 21;
  void DoAction() override;
};

// Spear volley: spears 0.3 s apart at random monsters near the first target's point, one more
// per stack of the caster's mark.
class ZhanMaoTouZhiSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  void DoAction() override;
};

// Avatar: a clone of the caster god at the first target's point for SkillArgs(1) seconds.
class FenShenSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  static constexpr std::int32_t godId = 8;
  void DoAction() override;
  // The clone at the plane position; it joins the battle's gods a second later.
  std::shared_ptr<God> FenShen(engine::Vector2 at);
};

// Triple shot: the caster's avatars cast their second skill at once; an area hit around the
// caster.
class SanSheSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  void DoAction() override;
};

// Thundercloud: a cloud that strikes on its own at the first target's position.
class LeiYunSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  void DoAction() override;
};

// Cloud bolt: the first unit a projectile reports may be stunned, then is hit.
class LeiYunAtkSkillAction : public ActiveSkillAction {
 public:
  using ActiveSkillAction::ActiveSkillAction;
  // Draws in [0, 100) at most this stun (21 in 100).
  static constexpr std::int32_t kStunDraw = 20;
  void OnBulletHit(std::shared_ptr<Bullet> bullet, Units targetList, std::int32_t jumpCount) override;
};
