// A sword flying at 4 world units per second towards its target until it is in range.
#pragma once

#include <memory>

#include "battle/units/i_state.h"

class Unit;

class ChaseState : public IState {
 public:
  // Weak: the unit owns its machine.
  std::weak_ptr<Unit> unit;
  std::shared_ptr<Unit> target;

  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
  void OnUpdate() override;
  void MoveToTarget();
};
