/*
 * Raises the start event after the base cast start has run.
 */
#include "battle/skills/normal_attack.h"

void NormalAttack::StartSkill() {
  ActiveSkill::StartSkill();
  OnNormalAttackStart.Raise();
}
