#include "battle/units/tower.h"

#include "battle/battle.h"
#include "battle/rules/battle_property.h"

void Tower::SetAttackSpeed() {
  float bonus = 0;
  Owner()->Property().godAdditionalTowerAttackSpeed.TryGetValue(towerKind, bonus);
  attackSpeed = bonus;
}
