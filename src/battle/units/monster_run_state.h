// A monster walking its path corner by corner at its speed, pushed back towards the previous
// corner at 3 units per second during a knock-back, standing while stunned; reaching the end
// cell loses the battle (once).
#pragma once

#include <memory>

#include "battle/units/i_state.h"
#include "platform/engine/vector3.h"

class Battle;
class Monster;

class MonsterRunState : public IState {
 public:
  // Weak: the monster owns its machine.
  std::weak_ptr<Monster> monster;
  bool hasMoveTarget = false;
  engine::Vector3 targetPos;
  std::weak_ptr<Battle> battle;
  bool knockback = false;

  // Throws std::invalid_argument unless args[0] is a Monster.
  void OnInit(const StateArgs& args) override;
  void OnEnter(const StateArgs& args) override;
  void OnUpdate() override;

  bool IsStun() const;
  void FindNewTarget();
  void MoveToTarget();

 private:
  // The same on the locked monster: a step locks it once.
  static bool IsStun(const Monster& m);
  void FindNewTarget(const Monster& m);
  void MoveToTarget(Monster& m);
};
