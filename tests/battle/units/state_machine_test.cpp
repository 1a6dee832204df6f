// The state machine: building by name, changes, triggers and update rates.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/units/state_machine.h"

namespace {

// A state that logs what the machine does with it.
class LogState : public IState {
 public:
  // One log is shared by all states, so the order of calls across different states can be checked.
  // It outlives each test and has to be cleared between them.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void OnInit(const StateArgs& args) override { Log().push_back(Name() + " init " + std::to_string(args.size())); }
  void OnEnter(const StateArgs&) override { Log().push_back(Name() + " enter"); }
  void OnExit() override { Log().push_back(Name() + " exit"); }
  void OnUpdate() override { Log().push_back(Name() + " update"); }
  // Lets a test make a state refuse a normal change by setting accept to false.
  bool TryEnter(const StateArgs&) override { return accept; }
  virtual std::string Name() const = 0;
  bool accept = true;
};

class AState : public LogState {
  std::string Name() const override { return "A"; }
};
class BState : public LogState {
  std::string Name() const override { return "B"; }
};

const StateEnumeration& TestStates() {
  // Pairs a state's value with its short name. The machine builds the class name from it, so "A"
  // is looked up as TDBattle.AState.
  static const StateEnumeration type{"TestState", {{0, "A"}, {1, "B"}}};
  return type;
}

class StateMachineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto& registry = StateMachine::assembly();
    // The registry is static and keeps its entries, so the check prevents a second registration if
    // the suite is set up again in the same process. Testing for one name is enough because both
    // are added together.
    if (!registry.Has("TDBattle.AState")) {
      registry.Add("TDBattle.AState", [] { return std::static_pointer_cast<IState>(std::make_shared<AState>()); });
      registry.Add("TDBattle.BState", [] { return std::static_pointer_cast<IState>(std::make_shared<BState>()); });
    }
  }
  void SetUp() override { LogState::Log().clear(); }
  std::vector<std::string>& log = LogState::Log();
};

TEST_F(StateMachineTest, EveryStateIsInitialisedBeforeTheFirstEntry) {
  // The initial value is 1, yet A is initialised as well, and both receive the two arguments. Only
  // B is entered.
  auto machine = StateMachine::CreateWithInitState(TestStates(), 1, StateArgs{1, 2});
  EXPECT_EQ(log, (std::vector<std::string>{"A init 2", "B init 2", "B enter"}));
  EXPECT_EQ(machine->CurrentState(), 1);
  EXPECT_NE(machine->GetState<BState>(1), nullptr);
  EXPECT_EQ(machine->GetState<BState>(0), nullptr);  // a state of another class
}

// The first change logs no exit because there is no current state yet. Asking for the current
// state returns true but does nothing, while the forced change runs exit and enter and raises the
// event again, giving {0, 0}. The refused change to B leaves no trace in the log or the event.
TEST_F(StateMachineTest, ChangesForcedAndRefused) {
  auto machine = StateMachine::Create(TestStates(), {});
  std::vector<std::int32_t> changed;
  machine->OnStateChanged.Add([&changed](std::int32_t s) { changed.push_back(s); });
  EXPECT_TRUE(machine->ChangeState(0, {}));
  EXPECT_TRUE(machine->ChangeState(0, {}));  // already there: no re-entry
  machine->ForceChangeState(0, {});          // forced: exit and enter again
  machine->GetState<BState>(1)->accept = false;
  EXPECT_FALSE(machine->ChangeState(1, {}));
  EXPECT_EQ(log, (std::vector<std::string>{"A init 0", "B init 0", "A enter", "A exit", "A enter"}));
  EXPECT_EQ(changed, (std::vector<std::int32_t>{0, 0}));
  // After the forced re-entry, the previous state is A itself.
  EXPECT_EQ(machine->PrevState().get(), machine->GetState(0).get());
}

TEST_F(StateMachineTest, PauseStopsChangesAndSteps) {
  auto machine = StateMachine::CreateWithInitState(TestStates(), 0, {});
  // Drops the init and enter lines, so that an empty log means that nothing ran during the pause.
  log.clear();
  machine->Pause = true;
  machine->ChangeState(1, {});
  machine->Update();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(machine->CurrentState(), 0);
}

TEST_F(StateMachineTest, TriggersMoveFromTheirSources) {
  auto machine = StateMachine::CreateWithInitState(TestStates(), 0, {});
  machine->Fire("go", {});  // no triggers yet
  machine->Configure({{"go", 1, 0}});
  machine->Fire("go", {});  // not from A
  EXPECT_EQ(machine->CurrentState(), 0);
  // Configuring a known trigger again adds to its sources but replaces its destination. "go" now
  // leaves from both B and A, and leads to B.
  machine->Configure({{"go", 0, 1}});  // A added as a source; the destination moves to B
  machine->Fire("go", {});
  EXPECT_EQ(machine->CurrentState(), 1);
  machine->Fire("go", {});  // from B to B: already there
  // A name that was never configured is ignored, just like firing before any trigger exists.
  machine->Fire("unknown", {});
  EXPECT_EQ(machine->CurrentState(), 1);
}

TEST_F(StateMachineTest, UpdateRatesSkipStepsAndKeepTheirTime) {
  auto machine = StateMachine::CreateWithInitState(TestStates(), 0, {});
  // The vector type is spelled out to pick the overload for update rates over the one for
  // triggers.
  machine->Configure(std::vector<StateMachine::UpdateRate>{{0, 0.25f, 0}});
  // A second rate for the same state is refused and the first stays in force: with a rate of 1,
  // six steps of 0.1 would not have produced a single update.
  EXPECT_THROW(machine->Configure(std::vector<StateMachine::UpdateRate>{{0, 1, 0}}), std::invalid_argument);
  log.clear();
  // 0.1 and 0.2 fall short of 0.25, and 0.3 is the first sum to pass it.
  for (int i = 0; i < 6; ++i) machine->Update();
  // Accumulating 0.1 per step, the state runs on the third and the sixth step.
  EXPECT_EQ(log, (std::vector<std::string>{"A update", "A update"}));
}

TEST_F(StateMachineTest, UnknownStatesAreProgrammingErrors) {
  const StateEnumeration missing{"Broken", {{0, "A"}, {1, "Nowhere"}}};
  try {
    // Creating the machine already fails, before any change is asked for, and the message is the
    // class name that was looked up.
    StateMachine::Create(missing, {});
    FAIL() << "a member without a class must fail the build";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "TDBattle.NowhereState");
  }
  auto machine = StateMachine::Create(TestStates(), {});
  try {
    // Value 5 is not in TestStates. This differs from a refused change, which returns false: here
    // the caller gets an exception.
    machine->ChangeState(5, true, {});
    FAIL() << "a value without a state must fail";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "no state with name 5");
  }
}

TEST_F(StateMachineTest, TheBattleStatesAreRegisteredByName) {
  // The suite's own setup adds just the two test states, so the battle states must be registered
  // before the lookups below.
  RegisterUnitStates();
  for (const char* name : {"TDBattle.StandState", "TDBattle.SkillState", "TDBattle.PatrolState", "TDBattle.ChaseState",
                           "TDBattle.MonsterRunState", "TDBattle.GodStandState"}) {
    EXPECT_TRUE(StateMachine::assembly().Has(name)) << name;
  }
  // The enumeration gives the short name, from which the machine would form TDBattle.SkillState,
  // one of the names checked above.
  EXPECT_EQ(StateEnumeration::Of<SwordState>().NameOf(2), "Skill");
}

}  // namespace
