/*
 * Fixes a straight flight when fired, then each update takes one step and reports the monsters
 * newly in reach. The subclass-visible step and hit search share pos and targets, so Launch must
 * run before the first Update.
 */
#include "battle/projectiles/linear_bullet.h"

#include "battle/battle.h"
#include "battle/skills/target_search.h"
#include "battle/units/unit.h"
#include "table/records/bullet_define.h"

void LinearBullet::Launch() {
  spd = Define().BulletParam.Speed;
  const engine::Vector3 center = target ? target->CenterPos() : pos;
  // Taking the shot's own height keeps FlyDist a horizontal length; the drop to 0 comes in through
  // targetPos.
  const engine::Vector3 aim{center.x, pos.y, center.z};
  const engine::Vector3 d = (aim - pos).Normalized();
  const engine::Vector3 end = pos + d * Define().BulletParam.FlyDist;
  targetPos = {end.x, 0, end.z};
  flyDir = (targetPos - pos).Normalized();
  bulletGo = SpawnObject(Define().BulletModel, host->pos);
  FaceTowards(targetPos);
  pos = lastPos = host->pos;
}

bool LinearBullet::Fly() {
  const float s = StepLength(spd);
  // A zero direction would never arrive: the shot is over where it stands.
  if ((targetPos - pos).SqrMagnitude() <= s * s || flyDir.SqrMagnitude() == 0) {
    pos = targetPos;
    return true;
  }
  pos += flyDir * s;
  return false;
}

core::List<std::shared_ptr<Unit>> LinearBullet::HitNew() {
  auto owner = battle.lock();
  if (!owner) return {};
  auto hits = target_search::InRangeExcept(target_search::Plane(pos), Define().BulletParam.R, owner->monsters, targets);
  if (hits.Count() == 0) return hits;
  // Recorded before reporting, so later steps leave these monsters out.
  targets.AddRange(hits.Items());
  Report(hits, 0);
  return hits;
}

void LinearBullet::Update() {
  if (IsDead()) return;
  // The arriving step still searches for hits, at targetPos.
  if (Fly()) Destroy();
  const auto hits = HitNew();
  for (const auto& hit : hits.Items()) OnHit(hit->pos);
}
