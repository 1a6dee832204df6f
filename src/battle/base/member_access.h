// Accessors shared by the battle folders' script bindings. Members refer to their battle (or
// unit) weakly: scripts read the object, or nil once it is gone, and may point the member at
// another one.
#pragma once

#include <memory>
#include <utility>

class Battle;

namespace battle_script {

template <typename T, typename C>
auto WeakGetter(std::weak_ptr<T> C::*field) {
  return [field](const C& owner) { return (owner.*field).lock(); };
}

template <typename T, typename C>
auto WeakSetter(std::weak_ptr<T> C::*field) {
  return [field](C& owner, std::shared_ptr<T> value) { owner.*field = std::move(value); };
}

// The constructor of a member that is made for one battle.
template <typename T>
auto ForBattle() {
  return [](std::shared_ptr<Battle> battle) { return std::make_shared<T>(battle); };
}

}  // namespace battle_script
