/*
 * Re-aims at the target on each update and ends the projectile with a single report on contact.
 */
#include "battle/projectiles/trace_bullet.h"

#include "battle/units/unit.h"
#include "table/records/bullet_define.h"

void TraceBullet::Launch() {
  spd = Define().BulletParam.Speed;
  pos = lastPos = host->pos;
  bulletGo = SpawnObject(Define().BulletModel, pos);
}

void TraceBullet::Update() {
  if (IsDead() || !target) return;
  const engine::Vector3 aim = target->CenterPos();
  const float s = StepLength(spd);
  // Landing once the rest fits into one step prevents overshooting and circling the target.
  if ((aim - pos).SqrMagnitude() <= s * s) {
    pos = aim;
    OnHit(aim);
    Report(target, 0);
    Destroy();
    return;
  }
  pos += (aim - pos).Normalized() * s;
  FaceTowards(aim);
}
