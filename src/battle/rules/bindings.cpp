#include "battle/rules/bindings.h"

#include <memory>
#include <utility>

#include "battle/base/battle_event.h"
#include "battle/rules/battle_analytics.h"
#include "battle/rules/battle_property.h"
#include "battle/rules/list_bindings.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;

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
      .Field("godAdditionalTowerRange", &BattleProperty::godAdditionalTowerRange);

  using Damage = BattleAnalytics::Damage;
  using DamageInfo = BattleAnalytics::DamageInfo;
  registry.Class<Damage>("BattleAnalytics.Damage")
      .Constructor<>()
      .Field("id", &Damage::id)
      .Field("isTower", &Damage::isTower)
      .Field("damage", &Damage::damage);
  registry.Value<DamageInfo>("BattleAnalytics.DamageInfo")
      .Constructor<>()
      .Field("id", &DamageInfo::id)
      .Field("isTower", &DamageInfo::isTower)
      .Field("damage", &DamageInfo::damage)
      .Field("damageRate", &DamageInfo::damageRate);
  registry.Class<BattleAnalytics>("BattleAnalytics")
      .Constructor([](std::shared_ptr<BattleEvent> battleEvent) {
        return std::make_shared<BattleAnalytics>(std::move(battleEvent));
      })
      .Field("damages", &BattleAnalytics::damages)
      .Method("OnDamage", &BattleAnalytics::OnDamage)
      .Method("OnWaveStart", &BattleAnalytics::OnWaveStart)
      .Method("GetDamageAnalytics", &BattleAnalytics::GetDamageAnalytics);
}
