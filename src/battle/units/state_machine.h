// StateMachine: drives one unit through the states of an enumeration. It holds one state object
// per member, changes between them directly (ChangeState) or through named triggers (Fire), and
// steps the current state once per battle step, or less often where an update rate is set.
//
// State classes are made by name ("TDBattle.<Member>State") from a registry filled by
// RegisterUnitStates; a member without a registered class fails the build with the class name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/base/kind_registry.h"
#include "battle/units/i_state.h"
#include "battle/units/unit_states.h"
#include "core/dictionary.h"
#include "core/event.h"
#include "core/list.h"

class StateMachine {
 public:
  using StateRegistry = KindRegistry<std::shared_ptr<IState>>;

  struct Trigger {
    std::string name;
    std::int32_t from = 0;
    std::int32_t to = 0;
  };
  struct TriggerState {
    core::List<std::int32_t> fromStates;
    std::int32_t toState = 0;
  };
  struct UpdateRate {
    std::int32_t state = 0;
    // Seconds between steps of that state.
    float time = 0;
    // Seconds accumulated since the state was last stepped; survives leaving the state.
    float nowTime = 0;
  };

  StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  ~StateMachine() = default;

  // The registry of state classes by their qualified name.
  static StateRegistry& assembly();

  core::Dictionary<std::int32_t, std::shared_ptr<IState>> stateClassMap;
  core::Dictionary<IState*, std::int32_t> classStateMap;
  core::Event<std::int32_t> OnStateChanged;
  // Made on the first Configure(triggers).
  std::shared_ptr<core::Dictionary<std::string, std::shared_ptr<TriggerState>>> triggerMap;
  // Made on the first Configure(updateRates).
  std::shared_ptr<core::Dictionary<std::int32_t, std::shared_ptr<UpdateRate>>> updateRateMap;
  // While set, the machine neither changes state nor steps.
  bool Pause = false;

  // One state object per member, in ascending order, each OnInit(args) before any is entered.
  // Throws std::invalid_argument with the class name for a member without a state class.
  static std::shared_ptr<StateMachine> Create(const StateEnumeration& type, const StateArgs& args);
  template <typename E>
  static std::shared_ptr<StateMachine> Create(const StateArgs& args) {
    return Create(StateEnumeration::Of<E>(), args);
  }
  // Create, then ChangeState(startState, {}).
  static std::shared_ptr<StateMachine> CreateWithInitState(const StateEnumeration& type, std::int32_t startState,
                                                           const StateArgs& args);
  template <typename E>
  static std::shared_ptr<StateMachine> CreateWithInitState(E startState, const StateArgs& args) {
    return CreateWithInitState(StateEnumeration::Of<E>(), static_cast<std::int32_t>(startState), args);
  }

  // Asks the target's TryEnter first; false when it refuses. Throws std::invalid_argument
  // "no state with name <value>" for a value without a state.
  bool ChangeState(std::int32_t state, const StateArgs& args);
  // The change itself: nothing while paused, nothing for the current state unless forced.
  void ChangeState(std::int32_t state, bool force, const StateArgs& args);
  void ForceChangeState(std::int32_t state, const StateArgs& args) { ChangeState(state, true, args); }
  template <typename E>
    requires std::is_enum_v<E>
  bool ChangeState(E state, const StateArgs& args) {
    return ChangeState(static_cast<std::int32_t>(state), args);
  }
  template <typename E>
    requires std::is_enum_v<E>
  void ForceChangeState(E state, const StateArgs& args) {
    ForceChangeState(static_cast<std::int32_t>(state), args);
  }

  void Update();

  void Configure(const std::vector<Trigger>& triggers);
  // Throws std::invalid_argument for a second rate of one state.
  void Configure(const std::vector<UpdateRate>& updateRates);
  void Fire(const std::string& triggerName, const StateArgs& args);

  // The current state's OnExit.
  void Dispose();

  // The current state's value; -1 before the first change.
  std::int32_t CurrentState() const;
  IState* CurrentClassState() const { return currentState_.get(); }
  const std::shared_ptr<IState>& PrevState() const { return prevState_; }
  void SetPrevState(std::shared_ptr<IState> state) { prevState_ = std::move(state); }
  std::shared_ptr<IState> GetState(std::int32_t state) const;
  template <typename T>
  std::shared_ptr<T> GetState(std::int32_t state) const {
    return std::dynamic_pointer_cast<T>(GetState(state));
  }

 private:
  const std::shared_ptr<IState>& Require(std::int32_t state) const;

  std::string enumName_;
  const StateEnumeration* type_ = nullptr;
  std::shared_ptr<IState> currentState_;
  std::shared_ptr<IState> prevState_;
};

// Registers the battle's state classes under "TDBattle.<Name>State"; safe to call again.
void RegisterUnitStates();
