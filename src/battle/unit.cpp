/*
 * Moves a unit's view in local coordinates; without a view nothing happens.
 */
#include "battle/unit.h"

#include "battle/unit_view.h"
#include "platform/engine/transform.h"

void Unit::SetViewPos(engine::Vector3 p) {
  if (UnitView* shown = view.Get()) shown->GetTransform().SetLocalPosition(p);
}
