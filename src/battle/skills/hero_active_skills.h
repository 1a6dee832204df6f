// The two hero skills that replace the skill class itself, chosen by their configuration file:
// the thunderstorm over the whole map and the meteor with its poison.
#pragma once

#include "battle/skills/active_skill.h"

// Thunderstorm ("zhousi_skill_1.abi"): every monster of the battle is hit and stunned.
class LeiBaoActiveSkill : public ActiveSkill {
 public:
  using ActiveSkill::ActiveSkill;
  static constexpr std::int32_t kStunBuff = 22;
  static constexpr float kStunSeconds = 3;
  // cd = SkillArgs(1).
  void ResetCd() override;
  void StartAction() override;
};

// Meteor ("puluomixiusi_skill_1.abi"): a second after the action, an area hit that poisons.
class YunShiActiveSkill : public ActiveSkill {
 public:
  using ActiveSkill::ActiveSkill;
  static constexpr std::int32_t kPoisonBuff = 20;
  static constexpr float kRadius = 2.5f;
  // cd = SkillArgs(1).
  void ResetCd() override;
  void StartAction() override;
};
