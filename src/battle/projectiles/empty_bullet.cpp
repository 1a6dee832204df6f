/*
 * Tells the skill of the hit before showing effects, which a null target does not get.
 */
#include "battle/projectiles/empty_bullet.h"

#include "battle/units/unit.h"

void EmptyBullet::Launch() {
  Report(target, 0);
  if (target) OnHit(target->CenterPos());
  SetIsDead(true);
}
