/*
 * Holds what the projectile kinds share: the link to the battle, the visible object, hit reports
 * and hit effects. Objects and effects come from EzPool under the battle's pool root, and each
 * step copes with having none, so hits are reported whether or not anything is visible. Report
 * passes hits to the skill, while OnHit handles only effect and sound, so a kind calls both.
 */
#include "battle/projectiles/bullet.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "battle/base/battle_define.h"
#include "battle/base/battle_layer.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/pool/ez_pool.h"
#include "battle/base/i_bullet_hit.h"
#include "battle/units/unit.h"
#include "platform/engine/transform.h"
#include "table/records/bullet_define.h"

Bullet::Bullet(std::shared_ptr<Unit> host_, std::shared_ptr<Unit> target_, std::shared_ptr<IBulletHit> activeSkill_,
               std::shared_ptr<const BulletDefine> bulletDefine_)
    : bulletDefine(std::move(bulletDefine_)),
      activeSkill(std::move(activeSkill_)),
      host(std::move(host_)),
      target(std::move(target_)) {
  // Comes before the lines that read the host's battle and position, and tests the member because
  // host_ has been moved from.
  if (!host) throw std::invalid_argument("a projectile needs the unit that fires it");
  battle = host->battle;
  pos = host->pos;
}

void Bullet::SetViewPos(engine::Vector3 p) {
  if (engine::SceneObject* object = bulletGo.Get()) object->GetTransform().SetLocalPosition(p);
}

void Bullet::Destroy() {
  if (IsDead()) return;
  // Flagged before the despawn, so that a Destroy reached again from there returns at the check
  // above.
  SetIsDead(true);
  if (engine::SceneObject* object = bulletGo.Get()) EzPool::Despawn(object);
  bulletGo = nullptr;
}

void Bullet::OnHit(engine::Vector3 hitPos) {
  if (!bulletDefine) return;
  engine::SceneObject* parent = PoolParent();
  if (!bulletDefine->BulletBoomEffect.empty()) EzPool::TrySpawn(bulletDefine->BulletBoomEffect, parent, hitPos);
  if (!bulletDefine->BulletBoomSFX.empty()) EzPool::TryPlaySound(bulletDefine->BulletBoomSFX, parent);
}

float Bullet::StepLength(float spd) { return spd * BattleDefine::FrameLen; }

void Bullet::Report(core::List<std::shared_ptr<Unit>> hits, std::int32_t jumpCount) {
  // shared_from_this needs a shared pointer already holding the projectile, so no constructor may
  // report a hit.
  if (activeSkill) activeSkill->DispatchBulletHit(shared_from_this(), std::move(hits), jumpCount);
}

void Bullet::Report(const std::shared_ptr<Unit>& hit, std::int32_t jumpCount) {
  core::List<std::shared_ptr<Unit>> hits;
  hits.Add(hit);
  Report(std::move(hits), jumpCount);
}

engine::Ref<engine::SceneObject> Bullet::SpawnObject(const std::string& name, engine::Vector3 position) const {
  if (name.empty()) return nullptr;
  engine::SceneObject* object = EzPool::TrySpawn(name, PoolParent(), position);
  if (object == nullptr) return nullptr;
  // The pool hands instances out without resetting their rotation, so one used before could still
  // point along its last flight.
  object->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  TDBattle::Util::SetChildrenLayer(object, BattleLayer::battle);
  return object;
}

engine::SceneObject* Bullet::PoolParent() const {
  auto owner = battle.lock();
  engine::Transform* root = owner ? owner->poolRoot.Get() : nullptr;
  return root != nullptr ? root->GetSceneObject() : nullptr;
}

void Bullet::FaceTowards(engine::Vector3 point) {
  engine::SceneObject* object = bulletGo.Get();
  if (object == nullptr) return;
  engine::Transform& transform = object->GetTransform();
  transform.SetRotation(FacingRotation(point - transform.Position()));
  rotation = transform.Rotation();
}

// Yaw is taken in the ground plane and pitch from the height over the ground distance, negated
// because a positive pitch tips the forward axis down. For (1, 0, 0) that gives yaw 90 and pitch
// 0; for (0, 1, 1), yaw 0 and pitch -45.
engine::Quaternion Bullet::FacingRotation(engine::Vector3 d) {
  if (d.SqrMagnitude() <= 0) return engine::Quaternion::Identity();
  constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
  const float yaw = std::atan2(d.x, d.z) * kDegrees;
  const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
  return engine::Quaternion::Euler(pitch, yaw, 0);
}

const BulletDefine& Bullet::Define() const {
  if (!bulletDefine) throw std::invalid_argument("this projectile kind needs its bullet record");
  return *bulletDefine;
}
