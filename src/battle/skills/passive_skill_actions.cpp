/*
 * Implements two passive reactions to events of the owning unit. The focus action listens to
 * normal attack starts and adds its buff while the first target stays the same, removing it on a
 * change. The rainbow action listens to the unit's death, reports the bonus as won or lost, and
 * sets the time of the next bonus monster. Both subscribe with weak pointers to themselves, so a
 * handler that outlives its action does nothing.
 */
#include "battle/skills/passive_skill_actions.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_event.h"
#include "battle/base/battle_layer.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_random.h"
#include "battle/base/rainbow.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/pool/ez_pool.h"
#include "battle/skills/normal_attack.h"
#include "battle/skills/skill_cfg.h"
#include "battle/spawn_mgr.h"
#include "battle/units/unit.h"
#include "core/saturate.h"
#include "platform/engine/path_tween.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "table/config.h"
#include "table/records/common_define.h"
#include "table/records/skill_define.h"

namespace {

// Follows two weak links, from action to skill and from skill to unit, and gives null if either is
// gone.
std::shared_ptr<Unit> UnitOf(const PassiveSkillAction& action) {
  auto skill = action.passiveSkill.lock();
  return skill ? skill->unit.lock() : nullptr;
}

}  // namespace

// If Subscribe never completed, attack_ is empty and there is nothing to remove.
FocusPassiveAction::~FocusPassiveAction() {
  if (auto attack = std::dynamic_pointer_cast<NormalAttack>(attack_.lock())) attack->OnNormalAttackStart.Remove(subscription_);
}

void FocusPassiveAction::Subscribe() {
  auto owner = UnitOf(*this);
  auto attack = owner ? std::dynamic_pointer_cast<NormalAttack>(owner->normalAttack) : nullptr;
  if (!attack) throw std::logic_error("a focus passive needs a unit with a normal attack");
  unit = owner;
  attack_ = attack;
  std::weak_ptr<PassiveSkillAction> self = weak_from_this();
  subscription_ = attack->OnNormalAttackStart.Add([self] {
    // The static cast is valid because the weak pointer was made from this very object.
    if (auto action = std::static_pointer_cast<FocusPassiveAction>(self.lock())) action->OnNormalAttackStart();
  });
}

// Compares the attack's first target with the one remembered from the previous start. With targets
// A, A, B, B the buff is removed, added, removed, added. A start without targets returns early and
// leaves both the buff and the remembered target as they were.
void FocusPassiveAction::OnNormalAttackStart() {
  auto owner = unit.lock();
  auto attack = attack_.lock();
  if (!owner || !attack || attack->targets.Count() == 0) return;
  const std::shared_ptr<BuffArgs> buff = skillActionCfg ? skillActionCfg->buffArgs : nullptr;
  const std::shared_ptr<Unit> now = attack->targets[0];
  if (owner->buffMgr && buff) {
    if (now && now == target.lock()) {
      owner->buffMgr->AddBuff(owner, buff);
    } else {
      owner->buffMgr->RemoveBuff(buff->id);
    }
  }
  // Remembered even when no buff could be applied, so the next comparison is still with the latest
  // target. The reference is weak: a target that has been destroyed never counts as the same.
  target = now;
}

// Without a unit it simply stays unsubscribed, where the focus action throws.
void RainbowPassiveAction::Subscribe() {
  auto owner = UnitOf(*this);
  if (!owner) return;
  unit = owner;
  std::weak_ptr<PassiveSkillAction> self = weak_from_this();
  owner->OnDead.Add([self](bool beKilled) {
    if (auto action = std::static_pointer_cast<RainbowPassiveAction>(self.lock())) action->OnDead(beKilled);
  });
}

// A kill sends the ball, which reports the win when it arrives; any other death reports the loss
// at once. The next bonus is scheduled after that in both cases, so the ball's two draws come
// before the schedule's draw, and swapping the calls would change the random sequence.
void RainbowPassiveAction::OnDead(bool beKilled) {
  auto monster = unit.lock();
  auto owner = monster ? monster->battle.lock() : nullptr;
  if (!owner) return;
  if (beKilled) {
    FlyBall(*owner, *monster);
  } else {
    owner->Events().DispatchRainbow(false);
  }
  ScheduleNext(*owner);
}

void RainbowPassiveAction::FlyBall(Battle& owner, const Unit& monster) {
  // Drawn whether or not the ball can be shown, so the battle's draws do not hang on the art.
  const float a = static_cast<float>(owner.Random().Range(-4, 4));
  const float r = owner.Random().Range(-0.5f, 0.5f);
  engine::Transform* root = owner.poolRoot.Get();
  engine::SceneObject* ball = EzPool::Spawn(kBallPool, root != nullptr ? root->GetSceneObject() : nullptr, monster.pos);
  if (ball == nullptr) {
    // The reward is the player's: without a ball to fly it is given at once.
    BattleLog::LogError("rainbow ball skipped, the pools have no", kBallPool);
    owner.Events().DispatchRainbow(true);
    return;
  }
  engine::Transform& transform = ball->GetTransform();
  transform.SetLocalEulerAngles(engine::Vector3(90, 0, 0));
  TDBattle::Util::SetChildrenLayer(ball, BattleLayer::battle);
  transform.SetLocalScale(engine::Vector3::One() * kBallScale);
  const engine::Vector3 start = monster.pos;
  const engine::Vector3 end = owner.battleInfo.rainbowPosition;
  // The two random numbers only bend the curve sideways: a shifts the control point at the start,
  // r the one at the end. With the monster at x = 2 and a = 3 the first control point lies at x =
  // 5, yet the ball still ends exactly at the rainbow position.
  const engine::CubicSegment segment{start + engine::Vector3(a, 0, 0), end + engine::Vector3(r, 0, 0), end};
  // The ball's own transform runs the flight: engine time, not battle steps, so a pause does
  // not hold it.
  auto flight = engine::MoveAlongPath(transform, transform, engine::CurvePath::Cubic(start, {segment}), kFlightSeconds);
  // The flight may finish after the battle is gone. Then no reward is reported, but the ball still
  // goes back to its pool.
  std::weak_ptr<Battle> weakBattle = owner.shared_from_this();
  flight->OnComplete([weakBattle, shown = engine::Ref<engine::SceneObject>(ball)] {
    if (auto battleNow = weakBattle.lock()) battleNow->Events().DispatchRainbow(true);
    if (engine::SceneObject* go = shown.Get()) EzPool::Despawn(go);
  });
}

void RainbowPassiveAction::ScheduleNext(Battle& owner) {
  const std::shared_ptr<Rainbow>& rainbow = owner.battleInfo.rainbow;
  if (!rainbow) return;
  const std::shared_ptr<CommonDefine>& common = owner.Tables().GetCommon();
  // With fewer than two numbers both stored times are left untouched.
  if (!common || common->RainbowTimeDropCD.Count() < 2) {
    BattleLog::LogError("rainbow: RainbowTimeDropCD needs two numbers; the next bonus monster keeps", rainbow->nextTime);
    return;
  }
  const std::int32_t now = SpawnMgr::Now(owner.battleInfo);
  const std::int32_t d = owner.Random().Range(common->RainbowTimeDropCD[0], common->RainbowTimeDropCD[1]);
  // The sum is made in 64 bits and clamped to the 32-bit range, so a late time cannot wrap to a
  // negative one. The integer draw excludes its upper bound: at now = 100 with limits 20 and 30, d
  // is 20 to 29 and the next time 121 to 130.
  rainbow->nextTime = core::SaturatingCast<std::int32_t>(static_cast<std::int64_t>(now) + d + 1);
  rainbow->lastTime = now;
}
