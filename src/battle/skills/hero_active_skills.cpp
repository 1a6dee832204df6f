/*
 * Implements two hero skills that extend the base action with an area effect of their own. Both
 * run the base action first, then show an effect, read their per-level arguments and apply damage
 * before the buff to each monster. The thunderstorm does this at once for all monsters, while the
 * meteor schedules its hit on the battle timer and searches for victims only when it lands.
 */
#include "battle/skills/hero_active_skills.h"

#include <memory>
#include <vector>

#include "battle/base/battle_member.h"
#include "battle/base/battle_timer.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/buffs/buff_mgr.h"
#include "battle/map.h"
#include "battle/map/map_data.h"
#include "battle/skills/action_support.h"
#include "battle/skills/target_search.h"
#include "battle/units/unit.h"

namespace {

constexpr std::int32_t kLongPoisonSkin = 71;
constexpr float kPoisonSeconds = 8;
constexpr float kLongPoisonExtra = 5;
constexpr float kImpactDelay = 1;

// A missing target or one without a buff manager is skipped silently, so one such unit does not
// stop the loop over the others.
void GiveBuff(const std::shared_ptr<Unit>& target, const std::shared_ptr<Unit>& source,
              const std::shared_ptr<BuffArgs>& buff) {
  if (target && target->buffMgr) target->buffMgr->AddBuff(source, buff);
}

}  // namespace

void LeiBaoActiveSkill::ResetCd() { cd = SkillArgs(1); }

void LeiBaoActiveSkill::StartAction() {
  ActiveSkill::StartAction();
  auto owner = LockBattle(battle);
  auto caster = Caster();
  // Without a map or its data both sizes become 0, and the effect appears at the origin while the
  // damage goes ahead.
  const MapData* grid = owner->map ? owner->map->mapData.get() : nullptr;
  const float w = grid != nullptr ? static_cast<float>(grid->w) : 0;
  const float h = grid != nullptr ? static_cast<float>(grid->h) : 0;
  // The middle of the map, with depth running towards negative z: a 20 by 10 grid gives (10, 0,
  // -5).
  skill_actions::SpawnEffect(*owner, "thunderstorm1", engine::Vector3(w * 0.5f, 0, -h * 0.5f));
  const float rate = SkillArgs(2);
  const auto stun = skill_actions::MakeBuff(kStunBuff, kStunSeconds, {{BuffAttrType::Stun}});
  // A copy: kills leave the list at the next step, but scripts and events may touch it.
  const std::vector<std::shared_ptr<Unit>> monsters = owner->monsters.Items();
  for (const auto& monster : monsters) {
    skill_actions::DamageMonster(*caster, monster, rate);
    GiveBuff(monster, caster, stun);
  }
}

void YunShiActiveSkill::ResetCd() { cd = SkillArgs(1); }

// The base action runs in any case; without a first target there is no meteor.
void YunShiActiveSkill::StartAction() {
  ActiveSkill::StartAction();
  if (targets.Count() == 0 || !targets[0]) return;
  auto owner = LockBattle(battle);
  auto caster = Caster();
  const std::shared_ptr<Unit> target = targets[0];
  skill_actions::SpawnEffect(*owner, "meteorite1", target->pos);
  const float rate = SkillArgs(2);
  const float poison = SkillArgs(3);
  // 8 seconds normally, 13 with the skin.
  const float seconds = kPoisonSeconds + (skill_actions::CasterHasSkin(*caster, kLongPoisonSkin) ? kLongPoisonExtra : 0);
  const auto buff = skill_actions::MakeBuff(kPoisonBuff, seconds, {{BuffAttrType::Poison, poison, true}});
  // The callback is stored in the battle's own timer, so a strong pointer here would make the
  // battle keep itself alive. Caster and target are held strongly and remain usable until the
  // impact.
  std::weak_ptr<Battle> weakBattle = owner;
  RequireMember(owner->battleTimer, "Battle.battleTimer").TimeOut(kImpactDelay, [weakBattle, caster, target, rate, buff] {
    auto battleNow = weakBattle.lock();
    if (!battleNow) return;
    // Position and monster list are read at impact, so the area follows a target that moved during
    // the delay, while rate and buff stay as they were at the cast.
    const auto area = ActiveSkill::FindTarget(target_search::Plane(target->pos), kRadius, battleNow->monsters);
    for (const auto& monster : area.Items()) {
      skill_actions::DamageMonster(*caster, monster, rate);
      GiveBuff(monster, caster, buff);
    }
  });
}
