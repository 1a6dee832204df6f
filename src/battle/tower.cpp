/*
 * Replaces a tower's attack speed with the battle-wide bonus recorded for its towerKind, starting
 * from 0.
 */
#include "battle/tower.h"

#include "battle/battle.h"
#include "battle/battle_member.h"
#include "battle/battle_property.h"

void Tower::SetAttackSpeed() {
  float bonus = 0;
  RequireMember(LockBattle(battle)->battleProperty, "Battle.battleProperty").godAdditionalTowerAttackSpeed.TryGetValue(towerKind, bonus);
  attackSpeed = bonus;
}
