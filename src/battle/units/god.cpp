/*
 * Builds a player's hero from its table record and applies the changes made to it later. Create
 * constructs the object and runs Init, which loads the record, adds its skills, splits the normal
 * attack from the rest and finally writes the skin additions. Cooldown, levels and skin values
 * reach the skills through the registered skill links, and several of these writes land in
 * configuration shared with other units. In the standing state the other skills are tried before
 * the normal attack.
 */
#include "battle/units/god.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_log.h"
#include "battle/base/god_info.h"
#include "battle/battle.h"
#include "battle/units/fixed_point.h"
#include "battle/units/skill_links.h"
#include "battle/units/variable.h"
#include "platform/engine/transform.h"
#include "table/config.h"
#include "table/records/buff_define.h"
#include "table/records/god_define.h"

namespace {

// The mark buff whose overlay count a skin raises.
constexpr std::int32_t kMarkBuffId = 21;

// A configuration without the named variable is left unchanged, while an unregistered link throws.
void SetIntVariable(ActiveSkill& skill, std::string_view name, std::int32_t value) {
  if (Variable* variable = CallLink(Skills().variable, "the skill configuration", skill, name)) {
    variable->intV = value;
  }
}

}  // namespace

God::God(std::weak_ptr<Battle> battle_, std::int32_t id_) : Unit(std::move(battle_)), id(id_) {}

std::shared_ptr<God> God::Create(std::weak_ptr<Battle> battle, std::int32_t id) {
  auto god = std::make_shared<God>(std::move(battle), id);
  god->Init();
  return god;
}

void God::Init() {
  Unit::Init();
  godDef = Owner()->Tables().GetGodById(id);
  if (!godDef) {
    BattleLog::LogError("god refused: no god", id);
    throw std::invalid_argument("no GodDefine with id " + std::to_string(id));
  }
  for (std::int32_t skillId : godDef->Skills) AddSkill(skillId);
  // normalAttack is kept only when it is the first active skill, because SetSkillLevels and the
  // loop below rely on entry 0 being its place.
  if (activeSkills.Empty() || activeSkills[0] != normalAttack) normalAttack = nullptr;
  skills.Clear();
  for (std::size_t i = 1; i < activeSkills.Count(); ++i) skills.Add(activeSkills[i]);
  RefreshSkinAddition();
}

core::BigInteger God::AttackPower() const {
  // Multiplies before dividing so that the fraction survives: power 15 at rate 0.7 is 15 * 1700 /
  // 1000 = 25.
  return attackPower * fixed_point::Bonus(attackPowerRate) / 1000;
}

void God::SetRange(float value) {
  // Stored with or without a view: only the indicator needs one.
  range = value;
  UnitView* shown = view.Get();
  if (shown == nullptr) return;
  engine::Transform* indicator = shown->GetTransform().Find("range");
  // Only a direct child of the view counts as the indicator. The scale is twice the range, so a
  // range of 1.5 gives 3.
  if (indicator != nullptr && indicator->Parent() == &shown->GetTransform()) {
    indicator->SetLocalScale(engine::Vector3::One() * (value + value));
  }
}

void God::SetAttackCd(float cd) {
  attackCd = cd;
  const SkillLinks& links = Skills();
  for (const auto& skill : activeSkills) {
    if (!skill || !CallLink(links.cast, "the skill configuration", *skill).isNormalAttack) continue;
    if (Variable* variable = CallLink(links.variable, "the skill configuration", *skill, "cd")) variable->floatV = cd;
  }
}

void God::SetSkillLevels(core::List<std::int32_t> levels) {
  const SkillLinks& links = Skills();
  // levels[0] belongs to activeSkills[1], since entry 0 is the normal attack. Skills beyond the
  // end of the list keep their level.
  for (std::size_t i = 0; i < levels.Count() && i + 1 < activeSkills.Count(); ++i) {
    if (activeSkills[i + 1]) CallLink(links.setLevel, "ActiveSkill.Level", *activeSkills[i + 1], levels[i]);
  }
  skillLevels = std::move(levels);
}

void God::RefreshSkinAddition() {
  auto owner = Owner();
  const std::shared_ptr<GodInfo> info = owner->battleInfo.GetGodById(id);
  if (!info || info->skins.Empty()) return;
  // Each case below writes a full value whether the skin is owned or not, so repeated calls do not
  // add up and a value left by an earlier god is overwritten.
  const auto owns = [&info](std::int32_t skin) { return info->skins.Contains(skin); };
  const SkillLinks& links = Skills();
  for (const auto& skill : skills) {
    if (!skill) continue;
    switch (CallLink(links.skillId, "the skill's record", *skill)) {
      case 602: SetIntVariable(*skill, "attackCount", owns(31) ? 15 - 5 : 15); break;
      case 1103: SetIntVariable(*skill, "randomRate", owns(41) ? 10 + 5 : 10); break;
      case 1003: SetIntVariable(*skill, "randomRate", owns(81) ? 10 + 5 : 10); break;
      case 903:
        // This changes the buff record in the tables, not the skill: the overlay limit becomes 7
        // with the skin and 5 without it.
        if (const auto& mark = owner->Tables().GetBuffById(kMarkBuffId)) mark->MaxOverlayCount = owns(111) ? 5 + 2 : 5;
        break;
      default: break;
    }
  }
}

void God::UpdateStandState() {
  if (CastFirstValid(skills)) return;
  TryCast(normalAttack);
}
