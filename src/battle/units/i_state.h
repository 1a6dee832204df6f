// IState: one state of a unit's StateMachine. The machine makes one object per state, calls
// OnInit once with the machine's arguments, then OnEnter/OnExit around each stay and OnUpdate
// on every step of the stay.
#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <vector>

class StateMachine;

// Arguments of a state change: the unit, a skill or a target, each held as a shared pointer to
// its base (std::shared_ptr<Unit>, std::shared_ptr<ActiveSkill>).
using StateArgs = std::vector<std::any>;

// Entry i of args when it holds a std::shared_ptr<T>; null when absent or of another type.
template <typename T>
std::shared_ptr<T> StateArg(const StateArgs& args, std::size_t i) {
  if (i >= args.size()) return nullptr;
  if (const auto* held = std::any_cast<std::shared_ptr<T>>(&args[i])) return *held;
  return nullptr;
}

class IState {
 public:
  virtual ~IState() = default;

  // The owning machine; set before OnInit.
  StateMachine* fsm = nullptr;

  virtual void OnInit(const StateArgs& /*args*/) {}
  virtual void OnEnter(const StateArgs& /*args*/) {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  // Whether the state accepts a non-forced change into it.
  virtual bool TryEnter(const StateArgs& /*args*/) { return true; }
};
