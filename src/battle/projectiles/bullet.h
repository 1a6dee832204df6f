// A projectile, simulated in battle steps like a unit. The kinds override Update; Destroy ends
// it and returns its scene object to the pool, and the projectile manager drops dead
// projectiles at the end of its step. The simulation never needs the scene object: every kind
// flies and hits without one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "battle/base/basic_movable.h"
#include "core/list.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class Battle;
class IBulletHit;
class Unit;
struct BulletDefine;

class Bullet : public BasicMovable, public std::enable_shared_from_this<Bullet> {
 public:
  // Starts at the host's position in the host's battle. Throws std::invalid_argument without a
  // host. The plain projectile may go without a skill and a record; the kinds need the record.
  Bullet(std::shared_ptr<Unit> host_, std::shared_ptr<Unit> target_, std::shared_ptr<IBulletHit> activeSkill_ = nullptr,
         std::shared_ptr<const BulletDefine> bulletDefine_ = nullptr);
  ~Bullet() override = default;

  // The visible object, or none.
  engine::Ref<engine::SceneObject> bulletGo;
  std::shared_ptr<const BulletDefine> bulletDefine;
  std::shared_ptr<IBulletHit> activeSkill;
  std::shared_ptr<Unit> host;
  std::shared_ptr<Unit> target;
  std::weak_ptr<Battle> battle;

  // Sets the local position of bulletGo, if there is one.
  void SetViewPos(engine::Vector3 p) override;

  // The kind's own start, run by the manager once the projectile is held by a shared pointer
  // and before it is added to the battle, so that a kind may report a hit at once.
  virtual void Launch() {}
  virtual void Update() {}
  // Flags the projectile dead and returns bulletGo to the pool; a second call does nothing.
  virtual void Destroy();
  // Hit feedback at hitPos: the record's hit effect and hit sound, each when named.
  virtual void OnHit(engine::Vector3 hitPos);

 protected:
  // Distance covered in one battle step at speed spd.
  static float StepLength(float spd);
  // Tells the firing skill about a hit; nothing without a skill.
  void Report(core::List<std::shared_ptr<Unit>> hits, std::int32_t jumpCount);
  void Report(const std::shared_ptr<Unit>& hit, std::int32_t jumpCount);
  // Takes a scene object named name from the pool at position under the battle's pool root, on
  // the battle layer; none when the name is empty or the pool has none yet.
  engine::Ref<engine::SceneObject> SpawnObject(const std::string& name, engine::Vector3 position) const;
  // The battle's pool root, parent of every pooled object of the projectile; none without one.
  engine::SceneObject* PoolParent() const;
  // Turns bulletGo to face from its position towards point and copies its world rotation into
  // rotation; nothing without a scene object.
  void FaceTowards(engine::Vector3 point);
  // The rotation whose forward axis points along direction (identity for a zero direction).
  static engine::Quaternion FacingRotation(engine::Vector3 direction);
  // The record; throws std::invalid_argument for the kinds that need one.
  const BulletDefine& Define() const;
};
