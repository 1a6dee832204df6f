/*
 * Passes RegisterBuffLinks a maker and a stepper for BuffMgr; the maker calls shared_from_this, so
 * the unit must already be held by a shared_ptr.
 */
#include "battle/buffs/buff_links.h"

#include <memory>

#include "battle/buffs/buff_mgr.h"
#include "battle/units/skill_links.h"
#include "battle/units/unit.h"

void RegisterBuffUnitLinks() {
  RegisterBuffLinks({
      .make = [](Unit& owner) { return std::make_shared<BuffMgr>(owner.shared_from_this()); },
      .update = [](BuffMgr& mgr) { mgr.Update(); },
  });
}
