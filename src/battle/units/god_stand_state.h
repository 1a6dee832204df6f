// A god's standing state; exported to scripts, used by no machine the battle builds.
#pragma once

#include <memory>

#include "battle/units/i_state.h"

class God;

class GodStandState : public IState {
 public:
  // Weak: the god owns its machine.
  std::weak_ptr<God> god;

  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
};
