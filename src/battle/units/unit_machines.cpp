/*
 * Builds the state machine for each sort of unit and starts it. The makers differ only in their
 * enumeration, start state and triggers; Make does the rest.
 */
#include "battle/units/unit_machines.h"

#include "battle/units/monster.h"
#include "battle/units/state_machine.h"

namespace {

constexpr const char* kSkillComplete = "SkillComplete";

template <typename E>
std::shared_ptr<StateMachine> Make(const std::shared_ptr<Unit>& unit, E start, const std::vector<StateMachine::Trigger>& triggers) {
  auto machine = StateMachine::Create<E>(StateArgs{unit});
  if (!triggers.empty()) machine->Configure(triggers);
  // Set before the first state is entered, so that its OnEnter already finds the machine on the
  // unit.
  unit->fsm = machine;
  machine->ChangeState(start, StateArgs{});
  return machine;
}

}  // namespace

std::shared_ptr<StateMachine> MakeStandMachine(const std::shared_ptr<Unit>& unit) {
  // SkillComplete leads back to Stand only from Skill; fired in another state it does nothing.
  return Make(unit, TowerState::Stand,
              {{kSkillComplete, static_cast<std::int32_t>(TowerState::Skill), static_cast<std::int32_t>(TowerState::Stand)}});
}

std::shared_ptr<StateMachine> MakeSwordMachine(const std::shared_ptr<Unit>& unit) {
  return Make(unit, SwordState::Patrol,
              {{kSkillComplete, static_cast<std::int32_t>(SwordState::Skill), static_cast<std::int32_t>(SwordState::Patrol)}});
}

std::shared_ptr<StateMachine> MakeMonsterMachine(const std::shared_ptr<Monster>& monster) {
  // No triggers are configured, so Fire has no effect on this machine and its states change by
  // direct calls.
  return Make(std::static_pointer_cast<Unit>(monster), MonsterState::MonsterRun, {});
}
