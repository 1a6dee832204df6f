/*
 * Builds the state objects of one enumeration and moves a unit between them. Create fills two maps
 * that mirror each other, value to object and object to value; the current state is kept as an
 * object and its value is found by looking back. Direct changes and fired triggers both end in the
 * three-argument ChangeState, where the exit, the swap, the entry and the event happen in that
 * order. Pause blocks changes and steps alike.
 */
#include "battle/units/state_machine.h"

#include <stdexcept>

#include "battle/base/battle_define.h"

// A function-local static is built on first use, so registration does not depend on the order in
// which globals are initialised.
StateMachine::StateRegistry& StateMachine::assembly() {
  static StateRegistry registry("state class");
  return registry;
}

std::shared_ptr<StateMachine> StateMachine::Create(const StateEnumeration& type, const StateArgs& args) {
  RegisterUnitStates();
  auto machine = std::make_shared<StateMachine>();
  // Only the address is kept, for state names in error messages, so the enumeration must outlive
  // the machine.
  machine->type_ = &type;
  for (const auto& [value, member] : type.members) {
    const std::string className = "TDBattle." + member + "State";
    if (!assembly().Has(className)) throw std::invalid_argument(className);
    std::shared_ptr<IState> state = assembly().Create(className);
    if (!state) throw std::invalid_argument(className);
    // A raw back pointer: the machine owns its states, and a shared one would form a cycle.
    state->fsm = machine.get();
    state->OnInit(args);
    // This must come before the move below, which leaves state null.
    machine->classStateMap.Set(state.get(), value);
    machine->stateClassMap.Set(value, std::move(state));
  }
  return machine;
}

std::shared_ptr<StateMachine> StateMachine::CreateWithInitState(const StateEnumeration& type, std::int32_t startState,
                                                               const StateArgs& args) {
  auto machine = Create(type, args);
  machine->ChangeState(startState, StateArgs{});
  return machine;
}

const std::shared_ptr<IState>& StateMachine::Require(std::int32_t state) const {
  const std::shared_ptr<IState>* found = stateClassMap.Find(state);
  if (found == nullptr || !*found) {
    throw std::invalid_argument("no state with name " + (type_ != nullptr ? type_->NameOf(state) : std::to_string(state)));
  }
  return *found;
}

// True means that the target accepted, not that anything changed: a paused machine or a target
// that is already current still gives true.
bool StateMachine::ChangeState(std::int32_t state, const StateArgs& args) {
  if (!Require(state)->TryEnter(args)) return false;
  ChangeState(state, false, args);
  return true;
}

void StateMachine::ChangeState(std::int32_t state, bool force, const StateArgs& args) {
  if (Pause) return;
  std::shared_ptr<IState> next = Require(state);
  if (next == currentState_ && !force) return;
  prevState_ = currentState_;
  // OnExit still sees the old state as current, while OnEnter sees the new one. If OnEnter changes
  // the state again, that inner change raises its event before this one does.
  if (currentState_) currentState_->OnExit();
  currentState_ = next;
  next->OnEnter(args);
  OnStateChanged.Raise(state);
}

void StateMachine::Update() {
  if (Pause || !currentState_) return;
  if (updateRateMap) {
    if (const auto* rate = updateRateMap->Find(CurrentState()); rate != nullptr && *rate) {
      UpdateRate& r = **rate;
      // With a FrameLen of 0.25 and a time of 0.6, the state steps on every third call, at 0.75;
      // the surplus 0.15 is dropped by the reset.
      r.nowTime += BattleDefine::FrameLen;
      if (r.nowTime < r.time) return;
      r.nowTime = 0;
    }
  }
  // Held for the call: the state may change the machine.
  std::shared_ptr<IState> current = currentState_;
  current->OnUpdate();
}

void StateMachine::Configure(const std::vector<Trigger>& triggers) {
  if (!triggerMap) triggerMap = std::make_shared<core::Dictionary<std::string, std::shared_ptr<TriggerState>>>();
  for (const Trigger& trigger : triggers) {
    std::shared_ptr<TriggerState>* found = triggerMap->Find(trigger.name);
    std::shared_ptr<TriggerState> entry = found != nullptr ? *found : nullptr;
    if (!entry) {
      entry = std::make_shared<TriggerState>();
      triggerMap->Set(trigger.name, entry);
    }
    // Triggers of one name merge: their source states add up, but the last target wins for all of
    // them.
    if (!entry->fromStates.Contains(trigger.from)) entry->fromStates.Add(trigger.from);
    entry->toState = trigger.to;
  }
}

void StateMachine::Configure(const std::vector<UpdateRate>& updateRates) {
  if (!updateRateMap) updateRateMap = std::make_shared<core::Dictionary<std::int32_t, std::shared_ptr<UpdateRate>>>();
  for (const UpdateRate& rate : updateRates) {
    if (updateRateMap->Find(rate.state) != nullptr) {
      throw std::invalid_argument("a second update rate for state " + std::to_string(rate.state));
    }
    // Stores a copy, so accumulating nowTime leaves the caller's list untouched.
    updateRateMap->Set(rate.state, std::make_shared<UpdateRate>(rate));
  }
}

// An unknown trigger, or one that does not start from the current state, is ignored without an
// error. A matching one still has to pass the target's TryEnter.
void StateMachine::Fire(const std::string& triggerName, const StateArgs& args) {
  if (!triggerMap || !currentState_) return;
  const std::shared_ptr<TriggerState>* found = triggerMap->Find(triggerName);
  if (found == nullptr || !*found) return;
  const TriggerState& trigger = **found;
  if (trigger.fromStates.Contains(CurrentState())) ChangeState(trigger.toState, args);
}

// Runs the exit hook only: the state stays current and no event is raised.
void StateMachine::Dispose() {
  if (currentState_) currentState_->OnExit();
}

std::int32_t StateMachine::CurrentState() const {
  if (!currentState_) return -1;
  const std::int32_t* value = classStateMap.Find(currentState_.get());
  return value != nullptr ? *value : -1;
}

std::shared_ptr<IState> StateMachine::GetState(std::int32_t state) const {
  const std::shared_ptr<IState>* found = stateClassMap.Find(state);
  return found != nullptr ? *found : nullptr;
}
