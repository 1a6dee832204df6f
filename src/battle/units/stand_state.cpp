/*
 * Forwards the stand state's hooks to the unit, which is locked for each call, so they do nothing
 * once it is gone; a unit without a view skips the animation.
 */
#include "battle/units/stand_state.h"

#include "battle/units/unit.h"
#include "battle/units/unit_view.h"

void StandState::OnInit(const StateArgs& args) { unit = StateArg<Unit>(args, 0); }

void StandState::OnEnter(const StateArgs& /*args*/) {
  if (auto owner = unit.lock()) {
    if (UnitView* shown = owner->view.Get()) shown->PlayAnim("stand", 1);
  }
}

void StandState::OnUpdate() {
  if (auto owner = unit.lock()) owner->UpdateStandState();
}
