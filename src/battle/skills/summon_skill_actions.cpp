// The named actions that summon units: the avatar and the thundercloud.
#include <memory>

#include "battle/actions.h"
#include "battle/base/battle_log.h"
#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/skills/action_support.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/named_skill_actions.h"
#include "battle/skills/target_search.h"
#include "battle/units/fen_shen_god.h"
#include "battle/units/lei_yun.h"
#include "battle/units/unit.h"
#include "battle/units/unit_machines.h"
#include "battle/units/unit_view.h"
#include "platform/engine/transform.h"

namespace {

// Seconds between the avatar's appearance and its joining the battle's gods.
constexpr float kJoinDelay = 1;
// Seconds the death clip gets before the object returns to its pool.
constexpr float kDeathShow = 1;

// The summon's view on the pooled object, placed at the unit's position and shown; a summon
// whose object the pools lack acts without a view.
engine::Ref<engine::SceneObject> ShowSummon(const Battle& battle, const std::shared_ptr<Unit>& unit, const char* pool) {
  engine::SceneObject* object = skill_actions::SpawnEffect(battle, pool, unit->pos);
  if (object == nullptr) return nullptr;
  skill_actions::LinkSummonView(unit, *object);
  object->GetTransform().SetPosition(unit->pos);
  object->SetActive(true);
  return object;
}

// Does nothing for a summon without a view, so callers need not check whether the pool had an
// object.
void PlayOnView(const Unit& unit, const char* clip) {
  if (UnitView* view = unit.view.Get()) view->PlayAnim(clip, 1);
}

}  // namespace

void FenShenSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  FenShen(target_search::Plane(target->pos));
}

// Makes the avatar, copies the maker's values to it and sets two timers that both count from now.
// With a first skill argument of 10 it appears at once, joins the gods after 1 s, is despawned
// after 10 s, and its object goes back after 11 s. Returns null when the caster is not a god.
std::shared_ptr<God> FenShenSkillAction::FenShen(engine::Vector2 at) {
  auto owner = Owner();
  auto maker = std::dynamic_pointer_cast<God>(Caster());
  if (!maker) {
    BattleLog::LogError("FenShen: only a god makes avatars");
    return nullptr;
  }
  auto avatar = FenShenGod::Create(owner, godId);
  // The plane's y is the world's z, and the avatar stands at height 0. The position must be set
  // before ShowSummon, which places the object by it.
  avatar->pos = engine::Vector3(at.x, 0, at.y);
  avatar->SetLastPos(avatar->pos);
  engine::Ref<engine::SceneObject> object = ShowSummon(*owner, avatar, "djinni2");
  MakeStandMachine(avatar);
  // Half the maker's attack power, taken once: 200 gives 100, and later changes to the maker do
  // not reach the avatar.
  avatar->attackPower = maker->AttackPower() * 5 / 10;
  avatar->SetRange(maker->range);
  avatar->SetAttackCd(maker->attackCd);
  avatar->SetSkillLevels(maker->skillLevels.Clone());
  PlayOnView(*avatar, "born");

  BattleTimer& timer = RequireMember(owner->battleTimer, "Battle.battleTimer");
  // The battle holds the timer and the timer holds these callbacks, so a strong pointer here would
  // let the battle keep itself alive.
  std::weak_ptr<Battle> weakBattle = owner;
  timer.TimeOut(kJoinDelay, [weakBattle, avatar] {
    if (auto battleNow = weakBattle.lock()) battleNow->AddGod(avatar);
  });
  timer.TimeOut(SkillArgs(1), [weakBattle, avatar, object] {
    auto battleNow = weakBattle.lock();
    if (!battleNow) return;
    battleNow->UnitActions().DespawnUnit(avatar);
    PlayOnView(*avatar, "death");
    // The object is returned late so that the clip just started can be seen.
    battleNow->battleTimer->TimeOut(kDeathShow, [object] { skill_actions::ReturnEffect(object); });
  });
  return avatar;
}

// Unlike the avatar, the cloud joins the battle at once and leaves without a death clip. The first
// skill argument is its lifetime in seconds; the second is passed to LeiYun::Create.
void LeiYunSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  std::shared_ptr<Unit> target = FirstTarget();
  if (!target) return;
  auto owner = Owner();
  auto cloud = LeiYun::Create(owner, Caster(), SkillArgs(2));
  cloud->pos = target->pos;
  cloud->SetLastPos(cloud->pos);
  engine::Ref<engine::SceneObject> object = ShowSummon(*owner, cloud, "cloud1");
  MakeStandMachine(cloud);
  owner->AddUnit(cloud);
  std::weak_ptr<Battle> weakBattle = owner;
  RequireMember(owner->battleTimer, "Battle.battleTimer").TimeOut(SkillArgs(1), [weakBattle, cloud, object] {
    if (auto battleNow = weakBattle.lock()) battleNow->UnitActions().DespawnUnit(cloud);
    // Outside the battle check, so the object is returned even when the battle has gone.
    skill_actions::ReturnEffect(object);
  });
}
