// The active skill kinds chosen by name ("ActiveSkill", "NormalAttack"; the special hero
// skills add theirs), and the registration of what units need of skills (SkillLinks).
#pragma once

#include <memory>

#include "battle/base/kind_registry.h"

class ActiveSkill;
class Unit;
struct SkillDefine;

using ActiveSkillKinds = KindRegistry<std::shared_ptr<ActiveSkill>, std::shared_ptr<Unit>, std::shared_ptr<SkillDefine>>;

// The table units make their active skills from, filled with this folder's kinds on first use.
ActiveSkillKinds& BattleActiveSkillKinds();

// Fills the units' SkillLinks with this folder's skills. Run once before units get skills (the
// battle's script registration and the tests call it); calling it again changes nothing.
void RegisterBattleSkills();
