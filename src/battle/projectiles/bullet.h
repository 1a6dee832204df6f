// A projectile, simulated in battle steps like a unit. The kinds override Update; Destroy ends
// it, and the projectile manager drops dead projectiles at the end of its step.
#pragma once

#include <memory>

#include "battle/base/basic_movable.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Battle;
class Unit;

class Bullet : public BasicMovable {
 public:
  // Starts at the host's position in the host's battle. Throws std::invalid_argument without a
  // host.
  Bullet(std::shared_ptr<Unit> host_, std::shared_ptr<Unit> target_);

  // The visible object, or none.
  engine::Ref<engine::SceneObject> bulletGo;
  std::shared_ptr<Unit> host;
  std::shared_ptr<Unit> target;
  std::weak_ptr<Battle> battle;

  // Sets the local position of bulletGo, if there is one.
  void SetViewPos(engine::Vector3 p) override;

  virtual void Update() {}
  // Flags the projectile dead; a second call does nothing.
  virtual void Destroy() { SetIsDead(true); }
};
