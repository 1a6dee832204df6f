// Something whose shown position the battle interpolates between two steps (monsters,
// projectiles, swords). Every movable can also die, so the battle's removal pass can test it.
#pragma once

#include "battle/base/i_deadable.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/vector3.h"

class IMovable : public IDeadable {
 public:
  // Simulated position at the start of the current step.
  virtual engine::Vector3 LastPos() const = 0;
  virtual void SetLastPos(engine::Vector3 pos) = 0;
  // Simulated position.
  virtual engine::Vector3 Pos() const = 0;
  virtual void SetPos(engine::Vector3 pos) = 0;
  // Moves what is shown to pos (the interpolated position).
  virtual void SetViewPos(engine::Vector3 pos) = 0;
  virtual engine::Quaternion LastRotation() const = 0;
  virtual void SetLastRotation(engine::Quaternion rotation) = 0;
  virtual engine::Quaternion Rotation() const = 0;
  virtual void SetRotation(engine::Quaternion rotation) = 0;
};
