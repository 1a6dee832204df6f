// Standing: plays "stand" and asks the unit for a skill to cast every step.
#pragma once

#include <memory>

#include "battle/units/i_state.h"

class Unit;

class StandState : public IState {
 public:
  // Weak: the unit owns its machine.
  std::weak_ptr<Unit> unit;

  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
  void OnUpdate() override;
};
