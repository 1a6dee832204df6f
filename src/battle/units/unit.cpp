#include "battle/units/unit.h"

#include "battle/battle_gone_error.h"
#include "battle/units/unit_view.h"
#include "platform/engine/transform.h"

void Unit::SetViewPos(engine::Vector3 p) {
  if (UnitView* shown = view.Get()) shown->GetTransform().SetLocalPosition(p);
}

std::shared_ptr<Battle> Unit::Owner() const { return LockBattle(battle); }
