// A sword's patrol: picks the leading monster, chases it out of range, slashes it in range.
#pragma once

#include <memory>

#include "battle/units/i_state.h"

class Unit;

class PatrolState : public IState {
 public:
  // Weak: the unit owns its machine.
  std::weak_ptr<Unit> unit;
  std::shared_ptr<Unit> target;

  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
  void OnUpdate() override;
};
