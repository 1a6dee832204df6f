/*
 * Describes the battle rules' types to the script registry. RegisterBattleRulesBindings enters
 * BattleProperty, the two damage records and BattleAnalytics, then hands over to
 * RegisterDamageNumbers for the on-screen number. Fields and methods are mostly bound straight
 * from member pointers; lambdas step in where a script argument must be checked or moved before
 * the C++ call. The names in quotes are what scripts look up, so renaming one breaks scripts even
 * though the C++ still compiles.
 */
#include "battle/rules/bindings.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "battle/base/battle_event.h"
#include "battle/base/battle_random.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/rules/blood_num.h"
#include "battle/rules/list_bindings.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/bindings.h"
#include "platform/engine/type_info.h"
#include "platform/lua/binding.h"
#include "table/records/tower_define.h"

namespace lua = engine::lua;

namespace {

// Scripts hand over a tower record as a shared pointer that may be null. Both TryCrit overloads go
// through this check, so a null argument ends in an exception instead of a null dereference. The
// returned reference borrows from the caller's pointer and is valid while that record lives.
const TowerDefine& RequireTowerDefine(const std::shared_ptr<TowerDefine>& towerDef) {
  if (!towerDef) throw std::invalid_argument("BattleProperty.TryCrit needs a TowerDefine");
  return *towerDef;
}

void RegisterDamageNumbers(lua::Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);  // the Text controls the numbers write to
  // The engine's type registry and the script class below are two separate entries for the same
  // type.
  engine::TypeRegistry::Register<BloodNum>();
  registry.Class<BloodNum>("BloodNum")
      .Base<engine::Component>()
      .Field("normalText", &BloodNum::normalText)
      .Field("critText", &BloodNum::critText)
      .Method("SetNum", &BloodNum::SetNum)
      .Static("Show", &BloodNum::Show);
}

}  // namespace

void RegisterBattleRulesBindings(lua::Registry& registry) {
  registry.Class<BattleProperty>("BattleProperty")
      .Constructor<>()
      .Field("buffDoubleAttack", &BattleProperty::buffDoubleAttack)
      .Field("runeMonsterDropMoreGoldRate", &BattleProperty::runeMonsterDropMoreGoldRate)
      .Field("runeAdditionalTowerAttackPower", &BattleProperty::runeAdditionalTowerAttackPower)
      .Field("runeAdditionalTowerCritDamge", &BattleProperty::runeAdditionalTowerCritDamge)
      .Field("kindAdditions", &BattleProperty::kindAdditions)
      .Field("techAdditions", &BattleProperty::techAdditions)
      .Field("godAdditionalTowerAttackPower", &BattleProperty::godAdditionalTowerAttackPower)
      .Field("godAdditionalTowerCritDamage", &BattleProperty::godAdditionalTowerCritDamage)
      .Field("godAdditionalTowerCritRate", &BattleProperty::godAdditionalTowerCritRate)
      .Field("godAdditionalTowerAttackSpeed", &BattleProperty::godAdditionalTowerAttackSpeed)
      .Field("godAdditionalTowerRange", &BattleProperty::godAdditionalTowerRange)
      .Field("random", &BattleProperty::random)
      .Method("Init", &BattleProperty::Init)
      .Method("GetRunes", &BattleProperty::GetRunes)
      .Method("GetGods", &BattleProperty::GetGods)
      .Method("GetTech", &BattleProperty::GetTech)
      .Method("RefreshKindAddition", &BattleProperty::RefreshKindAddition)
      .Method("GetCritDamage", &BattleProperty::GetCritDamage)
      .Method("TryCrit",
              [](const BattleProperty& property, const std::shared_ptr<TowerDefine>& towerDef) {
                // Two entries share the name TryCrit and differ in their arguments: this one takes
                // just the tower record.
                return property.TryCrit(RequireTowerDefine(towerDef));
              })
      .Method("TryCrit",
              [](const BattleProperty& property, const std::shared_ptr<TowerDefine>& towerDef, float draw) {
                // The script's draw is passed on unchanged as the second argument.
                return property.TryCrit(RequireTowerDefine(towerDef), draw);
              })
      .Static("KindOf", &BattleProperty::KindOf);

  using Damage = BattleAnalytics::Damage;
  using DamageInfo = BattleAnalytics::DamageInfo;
  // Bound as a class because the analytics dictionary holds shared pointers to Damage.
  registry.Class<Damage>("BattleAnalytics.Damage")
      .Constructor<>()
      .Field("id", &Damage::id)
      .Field("isTower", &Damage::isTower)
      .Field("damage", &Damage::damage);
  // Bound as a value, in line with the list binding for DamageInfo, which holds plain records and
  // not pointers.
  registry.Value<DamageInfo>("BattleAnalytics.DamageInfo")
      .Constructor<>()
      .Field("id", &DamageInfo::id)
      .Field("isTower", &DamageInfo::isTower)
      .Field("damage", &DamageInfo::damage)
      .Field("damageRate", &DamageInfo::damageRate);
  registry.Class<BattleAnalytics>("BattleAnalytics")
      .Constructor([](std::shared_ptr<BattleEvent> battleEvent) {
        // make_shared gives the object shared ownership from the start; the event pointer is moved
        // in, since the lambda has no further use for it.
        return std::make_shared<BattleAnalytics>(std::move(battleEvent));
      })
      .Field("damages", &BattleAnalytics::damages)
      .Method("OnDamage", &BattleAnalytics::OnDamage)
      .Method("OnWaveStart", &BattleAnalytics::OnWaveStart)
      .Method("GetDamageAnalytics", &BattleAnalytics::GetDamageAnalytics);

  RegisterDamageNumbers(registry);
}
