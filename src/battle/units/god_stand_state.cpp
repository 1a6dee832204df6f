/*
 * Plays the standing animation when a god enters the state; a unit that is no God leaves the
 * pointer empty and nothing plays.
 */
#include "battle/units/god_stand_state.h"

#include "battle/units/god.h"
#include "battle/units/unit_view.h"

void GodStandState::OnInit(const StateArgs& args) { god = std::dynamic_pointer_cast<God>(StateArg<Unit>(args, 0)); }

void GodStandState::OnEnter(const StateArgs& /*args*/) {
  if (auto owner = god.lock()) {
    if (UnitView* shown = owner->view.Get()) shown->PlayAnim("stand", 1);
  }
}
