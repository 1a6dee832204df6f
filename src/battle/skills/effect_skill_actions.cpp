// The named actions that put buffs: tidal wave, mark and cloud bolt.
#include <memory>

#include "battle/base/battle_random.h"
#include "battle/battle.h"
#include "battle/buffs/buff_args.h"
#include "battle/skills/action_support.h"
#include "battle/skills/named_skill_actions.h"
#include "battle/units/unit.h"

using skill_actions::MakeBuff;

namespace {

constexpr std::int32_t kKnockbackBuff = 19;
// A caster with this skin knocks back for twice as long.
constexpr std::int32_t kLongWaveSkin = 51;
constexpr std::int32_t kCloudStunBuff = 23;

}  // namespace

void ChaoXiHaiLangSkillAction::OnBulletHit(std::shared_ptr<Bullet> /*bullet*/, Units targetList,
                                           std::int32_t /*jumpCount*/) {
  auto caster = Caster();
  // Divided by 3 below, this gives a knockback of 2 seconds with the skin and 1 second without.
  const float a = skill_actions::CasterHasSkin(*caster, kLongWaveSkin) ? 6.0f : 3.0f;
  const float rate = SkillArgs(2);
  const auto knockback = MakeBuff(kKnockbackBuff, a / 3.0f, {{BuffAttrType::Knockback}});
  // The loop runs over its own copy, so whatever damage and buffs set off cannot disturb the
  // iteration.
  const std::vector<std::shared_ptr<Unit>> hit = targetList.Items();
  for (const auto& target : hit) {
    if (!target) continue;
    skill_actions::DamageMonster(*caster, target, rate);
    AddBuff(target, knockback);
  }
}

// The configured base action runs first, then the caster buffs itself for SkillArgs(1) seconds.
// The YinJi entry carries no value; it travels in the same buff as the attack bonus.
void YinJiSkillAction::DoAction() {
  ActiveSkillAction::DoAction();
  auto caster = Caster();
  AddBuff(caster, MakeBuff(buffId, SkillArgs(1), {{BuffAttrType::AttackPower, 0.2f, true}, {BuffAttrType::YinJi}}));
}

// The base action runs even when no unit was reported; the stun and the damage need a first
// target.
void LeiYunAtkSkillAction::OnBulletHit(std::shared_ptr<Bullet> /*bullet*/, Units targetList, std::int32_t /*jumpCount*/) {
  ActiveSkillAction::DoAction();
  if (targetList.Count() == 0) return;
  const std::shared_ptr<Unit> target = targetList[0];
  if (!target) return;
  auto caster = Caster();
  // The draw happens only once a target is known, so an empty report consumes no random number.
  // Moving it would shift the battle's later draws.
  if (Owner()->Random().Range(0, 100) <= kStunDraw) AddBuff(target, MakeBuff(kCloudStunBuff, 1.0f, {{BuffAttrType::Stun}}));
  skill_actions::DamageMonster(*caster, target, 1.0f);
}
