/*
 * Constructors that give the configuration records their default Variable, Blackboard and BuffArgs
 * objects; they are defined here because make_shared needs the complete types, which skill_cfg.h
 * only declares, and including them there would burden its readers.
 */
#include "battle/skills/skill_cfg.h"

#include "battle/buffs/buff_args.h"
#include "battle/units/blackboard.h"
#include "battle/units/variable.h"

FindArgs::FindArgs() : range(std::make_shared<Variable>()), count(std::make_shared<Variable>()) {}

DamageWithRateArgs::DamageWithRateArgs() : rate(std::make_shared<Variable>()) {}

DamageChainArgs::DamageChainArgs() : rate(std::make_shared<Variable>()) {}

SkillActionCfg::SkillActionCfg() : buffArgs(std::make_shared<BuffArgs>()) {}

SpellCfg::SpellCfg() : blackboard(std::make_shared<Blackboard>()) {}

SpellCfg::~SpellCfg() = default;

ActiveSkillCfg::ActiveSkillCfg()
    : cd(std::make_shared<Variable>()),
      randomRate(std::make_shared<Variable>()),
      attackCount(std::make_shared<Variable>()) {}
