// The battle's state classes by their qualified names, for StateMachine::Create.
#include "battle/units/chase_state.h"
#include "battle/units/god_stand_state.h"
#include "battle/units/monster_run_state.h"
#include "battle/units/patrol_state.h"
#include "battle/units/skill_state.h"
#include "battle/units/stand_state.h"
#include "battle/units/state_machine.h"

namespace {

template <typename State>
void Add(StateMachine::StateRegistry& registry, const char* name) {
  // The Has test makes a repeated call harmless: a name already present keeps its first factory.
  // Each factory call makes a new State, so units do not share state objects.
  if (!registry.Has(name)) registry.Add(name, [] { return std::static_pointer_cast<IState>(std::make_shared<State>()); });
}

}  // namespace

// The additions go into the registry that StateMachine::assembly() returns by reference. The
// quoted names are lookup keys, so renaming a class here does not change them.
void RegisterUnitStates() {
  StateMachine::StateRegistry& registry = StateMachine::assembly();
  Add<StandState>(registry, "TDBattle.StandState");
  Add<SkillState>(registry, "TDBattle.SkillState");
  Add<PatrolState>(registry, "TDBattle.PatrolState");
  Add<ChaseState>(registry, "TDBattle.ChaseState");
  Add<MonsterRunState>(registry, "TDBattle.MonsterRunState");
  Add<GodStandState>(registry, "TDBattle.GodStandState");
}
