// The wave along the path: starts at the target monster and runs backwards along its path,
// corner by corner, towards the monsters still coming, reporting each monster within R once.
// It ends after maxFlyDist, at the path's first cell, or at once on a path without corners.
// It leaves a "wave1" trail mark after every world unit.
#pragma once

#include <memory>

#include "battle/projectiles/bullet.h"

class ActiveSkill;
class MapPath;

class TracePathBullet : public Bullet {
 public:
  using Bullet::Bullet;

  static constexpr const char* kTrailMark = "wave1";

  float spd = 0;
  std::shared_ptr<MapPath> mapPath;
  // Distance since the last trail mark.
  float flyDist = 0;
  float maxFlyDist = 0;
  float nowFlyDist = 0;
  // The corner it heads for.
  engine::Vector3 targetPos;
  std::shared_ptr<ActiveSkill> activeSkill;
  core::List<std::shared_ptr<Unit>> targets;

  void Launch() override;
  void Update() override;
  void SetNewTarget();
  bool MoveToTarget();

 private:
  bool HasCorners() const;
};
