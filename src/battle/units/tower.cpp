/*
 * Turns table rows, the player's tower level and forge, and the battle's bonuses into a tower's
 * fighting numbers. Init loads the row, kind, level and forge first, because the attack power and
 * speed are computed from them. The power is a stored result, refreshed by SetAttackPower;
 * SetAttackPowerRate does that itself, while SetTowerLevel and SetForge only store their value.
 * Numbers the formula cannot use are logged and thrown instead of computed with.
 */
#include "battle/units/tower.h"

#include <stdexcept>
#include <string>

#include "battle/base/battle_log.h"
#include "battle/battle.h"
#include "battle/rules/battle_property.h"
#include "battle/units/fixed_point.h"
#include "platform/engine/transform.h"
#include "table/config.h"
#include "table/records/model_define.h"
#include "table/records/tower_addition_level_define.h"
#include "table/records/tower_card_upgrade_define.h"
#include "table/records/tower_define.h"
#include "table/records/tower_upgrade_define.h"

namespace {

// Does not return, so code after a failed check may use the checked value without an else branch.
[[noreturn]] void Refuse(std::int32_t towerType, const std::string& why) {
  BattleLog::LogError("tower refused:", towerType, why);
  throw std::invalid_argument("tower type " + std::to_string(towerType) + ": " + why);
}

// A kind without an entry counts as 0, meaning no bonus.
float KindValue(const BattleProperty::KindTable& table, TowerKind kind) {
  const float* entry = table.Find(kind);
  return entry != nullptr ? *entry : 0.0f;
}

}  // namespace

Tower::Tower(std::weak_ptr<Battle> battle_, std::int32_t towerId_, std::int32_t towerType)
    : Unit(std::move(battle_)), towerId(towerId_), towerType_(towerType) {}

std::shared_ptr<Tower> Tower::Create(std::weak_ptr<Battle> battle, std::int32_t towerId, std::int32_t towerType) {
  auto tower = std::make_shared<Tower>(std::move(battle), towerId, towerType);
  tower->Init();
  return tower;
}

void Tower::Init() {
  Unit::Init();
  auto owner = Owner();
  const Config& tables = owner->Tables();
  towerDef = tables.GetTowerByType(towerType_);
  if (!towerDef) Refuse(towerType_, "no TowerDefine row");
  if (!towerDef->Model.empty()) modelDef = tables.GetModelByModel(towerDef->Model);
  towerKind = BattleProperty::KindOf(towerDef->Kind);
  for (std::int32_t skillId : towerDef->Skill) AddSkill(skillId);
  // Level and forge are looked up by UpgradeType, so towers with the same UpgradeType get the same
  // values from the battle.
  towerLevel = owner->battleInfo.GetTowerLevel(towerDef->UpgradeType);
  forge = owner->battleInfo.GetTowerForge(towerDef->UpgradeType);
  SetAttackPower();
  SetAttackSpeed();
}

void Tower::SetAttackPower() {
  if (!towerDef) Refuse(towerType_, "no TowerDefine row");
  auto owner = Owner();
  const Config& tables = owner->Tables();
  const BattleProperty& property = owner->Property();
  const TowerDefine& def = *towerDef;
  using fixed_point::Bonus;

  // The table preconditions the formula divides or indexes by.
  const core::BigInteger fix = fixed_point::Scaled(def.AttackFix);
  // Tests the scaled value, not the table's float, because a small positive AttackFix can still
  // scale to 0 and would then divide by zero.
  if (fix <= 0) Refuse(def.Type, "AttackFix " + std::to_string(def.AttackFix) + " scales to " + fix.ToString());
  if (def.Kind < 1 || def.Kind > 3) Refuse(def.Type, "Kind " + std::to_string(def.Kind) + " is not 1, 2 or 3");
  const auto& upgrade = tables.GetTowerUpgradeByLevel(towerLevel);
  if (!upgrade) Refuse(def.Type, "no TowerUpgradeDefine row for level " + std::to_string(towerLevel));
  if (def.ComposeLevel < 1 || static_cast<std::size_t>(def.ComposeLevel) > upgrade->MLevels.Count()) {
    Refuse(def.Type, "ComposeLevel " + std::to_string(def.ComposeLevel) + " is outside MLevels");
  }
  const auto kind = static_cast<std::size_t>(def.Kind - 1);
  // Index 3 of the kind additions is read for every tower, besides the entry of its own kind,
  // hence four entries there against three tech additions.
  if (property.kindAdditions.Count() < 4 || property.techAdditions.Count() < 3) {
    Refuse(def.Type, "the battle's kind or tech additions are incomplete");
  }

  const core::BigInteger& base = upgrade->MLevels[static_cast<std::size_t>(def.ComposeLevel - 1)];

  core::BigInteger levelFactor = 1000;
  // The last row at or below the tower's level wins, and the early break needs rows in ascending
  // level order. With rows for levels 1, 5 and 10, a level 7 tower takes row 5; with no row
  // reached, the factor stays at the neutral 1000.
  for (const auto& row : tables.TowerAdditionLevel) {
    if (!row) continue;
    if (row->Level > towerLevel) break;
    levelFactor = Bonus(row->Addition);
  }

  core::BigInteger forgeFactor = 1000;
  for (const auto& row : tables.TowerCardUpgrade) {
    // The first row matching both kind and forge is used; without one the factor stays at 1000.
    if (row && row->CardKind == def.Kind && row->Level == forge) {
      forgeFactor = Bonus(row->Addition);
      break;
    }
  }

  // All factors are multiplied in before any division, so fractions are not lost along the way.
  // There are eight factors, balanced by the division by fix and the seven by 1000. With a base of
  // 50, every factor at 1000 and fix at 2000, the result is 50 × 1000 ÷ 2000 = 25.
  core::BigInteger power = base * Bonus(KindValue(property.runeAdditionalTowerAttackPower, towerKind));
  power *= levelFactor;
  power *= Bonus(property.kindAdditions[kind]);
  power *= Bonus(property.kindAdditions[3]);
  power *= Bonus(property.techAdditions[kind]);
  power *= Bonus(attackPowerRate);
  power *= forgeFactor;
  power *= Bonus(KindValue(property.godAdditionalTowerAttackPower, towerKind));
  power /= fix;
  for (int i = 0; i < 7; ++i) power /= 1000;
  attackPower = std::move(power);
}

void Tower::SetRange() {
  UnitView* shown = view.Get();
  if (shown == nullptr || !towerDef) return;
  engine::Transform* indicator = shown->GetTransform().Find("range");
  // Accepts only a direct child of the view's node, not a "range" found deeper down.
  if (indicator == nullptr || indicator->Parent() != &shown->GetTransform()) return;
  const float godRange = KindValue(Owner()->Property().godAdditionalTowerRange, towerKind);
  // The range is a radius and the scale a diameter: 3 from the table, 0.5 from the gods and 0.5 of
  // rangeRate give a scale of 8.
  indicator->SetLocalScale(engine::Vector3::One() * (2 * (towerDef->Range + godRange + rangeRate)));
}

void Tower::SetAttackSpeed() { attackSpeed = KindValue(Owner()->Property().godAdditionalTowerAttackSpeed, towerKind); }

void Tower::SetRangeRate(float rate) {
  rangeRate = rate;
  SetRange();
}

void Tower::SetAttackPowerRate(float rate) {
  attackPowerRate = rate;
  SetAttackPower();
}

// Without a model record both body points fall back to the foot position.
engine::Vector3 Tower::CenterPos() const { return modelDef ? pos + engine::Vector3{0, modelDef->Center, 0} : pos; }
engine::Vector3 Tower::HeadPos() const { return modelDef ? pos + engine::Vector3{0, modelDef->Head, 0} : pos; }
