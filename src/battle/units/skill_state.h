// Casting one active skill: the animation, the action moment and the end, in three phases
// counted by step; a combo cast runs them twice at double speed.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/i_state.h"

class ActiveSkill;
class Unit;

class SkillState : public IState {
 public:
  // Weak: the unit owns its machine.
  std::weak_ptr<Unit> unit;
  std::shared_ptr<ActiveSkill> activeSkill;
  // Cast seconds elapsed.
  float skillTime = 0;
  // Phase counter; -1 once the cast has ended.
  std::int32_t step = 0;
  float skillSpd = 1;
  // Cast seconds per battle step.
  float cdSpd = 0;

  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
  void OnUpdate() override;
};
