// The named actions that strike areas: full-moon slash, frost arrow, fireball, spear volley and
// triple shot.
#include <memory>

#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/skills/action_support.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/named_skill_actions.h"
#include "battle/skills/target_search.h"
#include "battle/base/battle_random.h"
#include "battle/base/battle_member.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/units/fen_shen_god.h"
#include "battle/units/state_machine.h"
#include "battle/units/unit.h"
#include "battle/units/unit_states.h"
#include "table/records/god_define.h"

using skill_actions::DamageArea;
using target_search::Plane;

namespace {

constexpr std::int32_t kFrostBuff = 18;
constexpr float kFrostSlow = -0.7f;
constexpr float kFireRadius = 1;
constexpr float kSpearReach = 5;
constexpr float kSpearRadius = 1;
// Seconds between two spears of one volley.
constexpr float kSpearStep = 0.3f;
constexpr float kTripleShotRadius = 3;

BattleTimer& Timer(const Battle& battle) { return RequireMember(battle.battleTimer, "Battle.battleTimer"); }

}  // namespace

// DoAction moves only the caster's view to the target and leaves pos alone, so at the end of the
// skill the view is put back on pos. The handler holds the caster weakly and does not keep it
// alive.
void ManYueZhanSkillAction::Subscribe() {
  ActiveSkillAction::Subscribe();
  auto skill = activeSkill.lock();
  if (!skill) return;
  std::weak_ptr<Unit> caster = host;
  skill->OnSkillEnd.Add([caster] {
    if (auto unit = caster.lock()) unit->SetViewPos(unit->pos);
  });
}

void ManYueZhanSkillAction::DoAction() {
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  auto caster = Caster();
  auto owner = Owner();
  caster->SetViewPos(target->pos);
  const float rate = SkillArgs(1) / static_cast<float>(damgeCount);
  std::weak_ptr<Battle> weakBattle = owner;
  for (std::int32_t i = 1; i <= damgeCount; ++i) {
    Timer(*owner).TimeOut(0.3f * static_cast<float>(i) + 0.3f, [caster, target, rate, weakBattle] {
      // The target's position is read when the strike lands, so the slashes follow a moving
      // target. The captured pointers keep caster and target alive until then, whereas a battle
      // that is gone ends the strikes.
      if (auto battleNow = weakBattle.lock()) DamageArea(*caster, *battleNow, Plane(target->pos), range, rate);
    });
  }
}

// The base action runs before the target check, so it takes place even when there is no target.
// The pillar, the damage and the frost buff then go to the first target alone.
void HanBingJianSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  auto caster = Caster();
  skill_actions::SpawnEffect(*Owner(), "pillar1", target->pos);
  skill_actions::DamageMonster(*caster, target, SkillArgs(1));
  AddBuff(target, skill_actions::MakeBuff(kFrostBuff, SkillArgs(2), {{BuffAttrType::Speed, kFrostSlow, true}}));
}

// One blast at the first argument's rate, then burns at one-second intervals at the second's. The
// centre is copied, so the fire stays where the target stood at the cast even if it walks on.
void HuoQiuSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  auto owner = Owner();
  const engine::Vector3 center = target->pos;
  engine::Ref<engine::SceneObject> fire = skill_actions::SpawnEffect(*owner, "firecolumn1", center);
  DamageArea(*Caster(), *owner, Plane(center), kFireRadius, SkillArgs(1));
  // Read at the cast and passed from burn to burn, so all of them use the same rate.
  const float rate = SkillArgs(2);
  auto self = std::static_pointer_cast<HuoQiuSkillAction>(shared_from_this());
  auto caster = Caster();
  // self keeps this action alive until the timer fires. The caster is not used in the body;
  // capturing it keeps that unit alive as well.
  Timer(*owner).TimeOut(1.0f, [self, caster, center, fire, rate] { self->Burn(center, fire, 0, rate); });
}

// Enters the same chain with the rate taken from the skill arguments at the time of this call.
void HuoQiuSkillAction::Burning(engine::Vector3 center, engine::Ref<engine::SceneObject> fire, std::int32_t burningTimes) {
  Burn(center, std::move(fire), burningTimes, SkillArgs(2));
}

// burningTimes is the number of burns already done. Each call damages once, then either schedules
// the next or, on the last, gives the fire back to its pool. If kBurns were 3, a chain started
// with 0 would burn with counts 0, 1 and 2. The chain stops when the battle or the caster is gone.
void HuoQiuSkillAction::Burn(engine::Vector3 center, engine::Ref<engine::SceneObject> fire, std::int32_t burningTimes,
                             float rate) {
  auto owner = battle.lock();
  auto caster = host.lock();
  if (!owner || !caster) return;
  const std::int32_t burned = burningTimes + 1;
  DamageArea(*caster, *owner, Plane(center), kFireRadius, rate);
  if (burned < kBurns) {
    auto self = std::static_pointer_cast<HuoQiuSkillAction>(shared_from_this());
    Timer(*owner).TimeOut(1.0f, [self, caster, center, fire, burned, rate] { self->Burn(center, fire, burned, rate); });
  } else {
    skill_actions::ReturnEffect(fire);
  }
}

void ZhanMaoTouZhiSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  auto caster = Caster();
  auto owner = Owner();
  // The volley stays centred here, wherever the target goes.
  const engine::Vector2 point = Plane(target->pos);
  // The fraction is dropped: 2.9 gives 2 spears. A living YinJi buff on the caster adds one spear
  // per overlay, so 3 with an overlayCount of 2 makes 5, thrown at 0, 0.3, 0.6, 0.9 and 1.2 s.
  std::int32_t count = static_cast<std::int32_t>(SkillArgs(2));
  if (caster->buffMgr) {
    auto mark = caster->buffMgr->GetBuff(YinJiSkillAction::buffId);
    if (mark && !mark->IsDead()) count += mark->overlayCount;
  }
  const float rate = SkillArgs(1);
  std::weak_ptr<Battle> weakBattle = owner;
  // Captures copies and no action pointer, so the later spears do not depend on this action still
  // existing. Each throw searches the monsters again and picks at random from those in reach at
  // that moment, so one monster may be struck repeatedly.
  auto throwSpear = [caster, point, rate, weakBattle] {
    auto battleNow = weakBattle.lock();
    if (!battleNow) return;
    const auto reach = ActiveSkill::FindTarget(point, kSpearReach, battleNow->monsters);
    // An empty list has no index to pick, so this spear is dropped; later ones still try.
    if (reach.Count() == 0) return;
    // The pick indexes reach directly, so this relies on Range leaving out its upper bound.
    const auto pick = battleNow->Random().Range(0, static_cast<std::int32_t>(reach.Count()));
    const std::shared_ptr<Unit> struck = reach[static_cast<std::size_t>(pick)];
    skill_actions::SpawnEffect(*battleNow, "spear1", struck->pos);
    DamageArea(*caster, *battleNow, Plane(struck->pos), kSpearRadius, rate);
  };
  for (std::int32_t i = 0; i < count; ++i) {
    // The first spear flies at once, the others at 0.3 s steps.
    if (i == 0) {
      throwSpear();
    } else {
      Timer(*owner).TimeOut(kSpearStep * static_cast<float>(i), throwSpear);
    }
  }
}

void SanSheSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  auto caster = Caster();
  auto owner = Owner();
  const auto* maker = dynamic_cast<const God*>(caster.get());
  // Only a god that is not an avatar makes others join in; an avatar casting this skill just does
  // its own damage.
  if (maker != nullptr && dynamic_cast<const FenShenGod*>(maker) == nullptr && maker->godDef) {
    // A copy: a forced cast may change the list.
    const std::vector<std::shared_ptr<God>> gods = owner->gods.Items();
    for (const auto& god : gods) {
      if (!god || god == caster || god->IsDead() || !god->godDef || god->godDef->Id != maker->godDef->Id) continue;
      // The skill forced below is at index 1, so at least two are needed.
      if (god->activeSkills.Count() < 2 || !god->fsm) continue;
      god->fsm->ForceChangeState(AllState::Skill, StateArgs{god->activeSkills[1]});
    }
  }
  // Centred on the caster itself, so it needs no target and happens for any kind of caster.
  DamageArea(*caster, *owner, Plane(caster->pos), kTripleShotRadius, SkillArgs(1));
}
