// Members of a battle (map, spawner, units, ...) refer back to it weakly; using one after its
// battle has been dropped is an error, not a dangling access.
#pragma once

#include <memory>
#include <stdexcept>

class Battle;

class BattleGoneError : public std::runtime_error {
 public:
  BattleGoneError() : std::runtime_error("the battle this object belongs to no longer exists") {}
};

// The battle, or BattleGoneError when it is gone.
inline std::shared_ptr<Battle> LockBattle(const std::weak_ptr<Battle>& battle) {
  auto locked = battle.lock();
  if (!locked) throw BattleGoneError();
  return locked;
}
