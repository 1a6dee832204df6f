// Battle-wide modifiers from the player's meta-game progress, as additive bonuses per tower
// kind. A kind missing from a dictionary counts as 0.
#pragma once

#include "battle/base/tower_kind.h"
#include "core/dictionary.h"
#include "core/list.h"

class BattleProperty {
 public:
  using KindTable = core::Dictionary<TowerKind, float>;

  // Damage to monsters is multiplied by CommonDefine.AttackADAddition.
  bool buffDoubleAttack = false;
  // Extra gold share for killed monsters, added to 1.
  float runeMonsterDropMoreGoldRate = 0;
  KindTable runeAdditionalTowerAttackPower;
  KindTable runeAdditionalTowerCritDamge;
  // Entries 0-2 for configured kinds 1-3, entry 3 for every tower.
  core::List<float> kindAdditions{0, 0, 0, 0};
  // Entries 0-2 for configured kinds 1-3.
  core::List<float> techAdditions{0, 0, 0};
  KindTable godAdditionalTowerAttackPower;
  KindTable godAdditionalTowerCritDamage;
  KindTable godAdditionalTowerCritRate;
  KindTable godAdditionalTowerAttackSpeed;
  KindTable godAdditionalTowerRange;
};
