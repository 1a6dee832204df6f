// An IMovable whose positions, rotations and death flag are plain stored values; units and
// projectiles build on it and say how they are shown.
#pragma once

#include "battle/base/i_movable.h"

class BasicMovable : public IMovable {
 public:
  engine::Vector3 pos;
  engine::Vector3 lastPos;
  engine::Quaternion rotation;
  engine::Quaternion lastRotation;

  engine::Vector3 LastPos() const override { return lastPos; }
  void SetLastPos(engine::Vector3 p) override { lastPos = p; }
  engine::Vector3 Pos() const override { return pos; }
  void SetPos(engine::Vector3 p) override { pos = p; }
  engine::Quaternion LastRotation() const override { return lastRotation; }
  void SetLastRotation(engine::Quaternion r) override { lastRotation = r; }
  engine::Quaternion Rotation() const override { return rotation; }
  void SetRotation(engine::Quaternion r) override { rotation = r; }
  bool IsDead() const override { return isDead_; }
  void SetIsDead(bool dead) override { isDead_ = dead; }

 private:
  bool isDead_ = false;
};
