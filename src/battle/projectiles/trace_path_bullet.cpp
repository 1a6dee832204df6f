/*
 * Runs a wave from corner to corner of the target's path, against the direction of travel. Launch
 * takes the path and the range from the target and the skill; each Update then moves, checks the
 * range, picks the next corner and only then looks for hits.
 */
#include "battle/projectiles/trace_path_bullet.h"

#include <algorithm>
#include <stdexcept>

#include "battle/battle.h"
#include "battle/map/map_path.h"
#include "battle/pool/ez_pool.h"
#include "battle/skills/active_skill.h"
#include "battle/skills/target_search.h"
#include "battle/units/monster.h"
#include "battle/units/unit.h"
#include "table/records/bullet_define.h"

void TracePathBullet::Launch() {
  spd = Define().BulletParam.Speed;
  auto monster = std::dynamic_pointer_cast<Monster>(target);
  if (monster) mapPath = monster->path;
  // The member hides the base's field of the same name, hence the qualified read; SkillArgs needs
  // the derived type.
  activeSkill = std::dynamic_pointer_cast<ActiveSkill>(Bullet::activeSkill);
  if (!activeSkill) throw std::invalid_argument("a wave along the path needs the active skill that fires it");
  flyDist = nowFlyDist = 0;
  maxFlyDist = activeSkill->SkillArgs(1);
  if (target) pos = lastPos = target->pos;
  bulletGo = SpawnObject(Define().BulletModel, pos);
  // Without a path or corners there is nothing to run along.
  if (!HasCorners()) {
    Destroy();
    return;
  }
  SetNewTarget();
}

bool TracePathBullet::HasCorners() const { return mapPath && mapPath->way->Way1.Count() > 0; }

void TracePathBullet::SetNewTarget() {
  const auto& corners = mapPath->way->Way1;
  const std::int32_t last = static_cast<std::int32_t>(corners.Count()) - 1;
  // The clamp keeps the index inside the list whatever the path lookup returns; HasCorners must
  // hold, or last would be -1.
  const std::int32_t k = std::clamp(mapPath->GetPrevCorner(target_search::Plane(pos)), 0, last);
  const engine::Vector2 corner = corners[static_cast<std::size_t>(k)];
  targetPos = {corner.x, 0, corner.y};
}

bool TracePathBullet::MoveToTarget() {
  const float s = StepLength(spd);
  const engine::Vector3 d = targetPos - pos;
  const engine::Vector3 m = d.Normalized() * s;
  // A step that reaches the corner stops there and adds nothing to either distance.
  if (d.SqrMagnitude() <= s * s) {
    pos = targetPos;
    return true;
  }
  pos += m;
  nowFlyDist += s;
  flyDist += m.Magnitude();
  if (flyDist > 1) {
    // Keeps the remainder: 0.8 plus a step of 0.5 gives 1.3, so one mark is left and 0.3 carries
    // over.
    flyDist -= 1;
    EzPool::TrySpawn(kTrailMark, PoolParent(), pos);
  }
  return false;
}

void TracePathBullet::Update() {
  if (IsDead()) return;
  if (!HasCorners()) {
    Destroy();
    return;
  }
  const bool arrived = MoveToTarget();
  // Checked before the hit search, so the step that uses up the range reports no monsters.
  if (maxFlyDist <= nowFlyDist) {
    Destroy();
    return;
  }
  if (arrived) {
    if (mapPath->InPathIndex(target_search::Plane(targetPos)) == 0) {
      Destroy();
      return;
    }
    SetNewTarget();
  }
  auto owner = battle.lock();
  if (!owner) return;
  auto hits = target_search::InRangeExcept(target_search::Plane(pos), Define().BulletParam.R, owner->monsters, targets);
  if (hits.Count() == 0) return;
  targets.AddRange(hits.Items());
  Report(hits, 0);
  for (const auto& hit : hits.Items()) OnHit(hit->pos);
}
