/*
 * Chases one target at a time; a hit either swaps in the next target and lets the flight go on, or
 * ends the projectile.
 */
#include "battle/projectiles/spring_bullet.h"

#include "battle/battle.h"
#include "battle/skills/target_search.h"
#include "battle/units/unit.h"
#include "core/saturate.h"
#include "table/records/bullet_define.h"

void SpringBullet::Launch() {
  spd = Define().BulletParam.Speed;
  // Listed at launch so that no bounce can pick the first target again.
  targets.Add(target);
  bulletGo = SpawnObject(Define().BulletModel, host->pos);
  pos = lastPos = host->pos;
}

void SpringBullet::Update() {
  if (IsDead() || !target) return;
  const engine::Vector3 aim = target->CenterPos();
  const float s = StepLength(spd);
  if ((aim - pos).SqrMagnitude() <= s * s) {
    Hit(aim);
    return;
  }
  pos += (aim - pos).Normalized() * s;
  FaceTowards(aim);
}

void SpringBullet::Hit(engine::Vector3 p) {
  pos = p;
  OnHit(p);
  Report(target, jumpCount);
  auto owner = battle.lock();
  // With JumpCount 2 the hits report 0, 1 and 2; the third finds 2 < 2 false and ends the shot.
  if (owner && jumpCount < core::SaturatingCast<std::int32_t>(Define().BulletParam.JumpCount)) {
    auto candidates = target_search::InRangeExcept(target_search::Plane(p), Define().BulletParam.R, owner->monsters, targets);
    if (candidates.Count() > 0) {
      target = candidates[0];
      targets.Add(target);
      ++jumpCount;
      return;
    }
  }
  Destroy();
}
