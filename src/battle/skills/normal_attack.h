// The unit's basic attack: ready from the first step, and it tells the caster's AttackCount
// skills each time its cast starts.
#pragma once

#include "battle/skills/active_skill.h"

class NormalAttack : public ActiveSkill {
 public:
  using ActiveSkill::ActiveSkill;

  // Raised each time the normal attack's cast starts.
  core::Event<> OnNormalAttackStart;

  void StartSkill() override;
};
