/*
 * Draws lightning as a list of beams, each stretched between two units and laid out again on every
 * step, as the units may move. Launch makes the first beam and reports the first hit; further
 * links come from calls to CreateOneLightning. A battle timer ends the whole chain through
 * DespawnBullet.
 */
#include "battle/projectiles/lightning_chain_bullet.h"

#include "battle/base/battle_timer.h"
#include "battle/base/util.h"
#include "battle/battle.h"
#include "battle/pool/ez_pool.h"
#include "battle/units/lei_yun.h"
#include "battle/units/unit.h"
#include "battle/units/unit_view.h"
#include "platform/engine/transform.h"
#include "table/records/bullet_define.h"

namespace {

// Where a beam leaves its source: a thundercloud's "bulletpoint" child when its view has one,
// else the source's position.
engine::Vector3 BeamStart(const Unit& source) {
  if (dynamic_cast<const LeiYun*>(&source) == nullptr) return source.pos;
  if (UnitView* view = source.view.Get()) {
    if (engine::Transform* point = TDBattle::Util::FindChild(&view->GetTransform(), LightningChainBullet::kBeamSource)) {
      return point->Position();
    }
  }
  return source.pos;
}

}  // namespace

void LightningChainBullet::Launch() {
  CreateOneLightning(host, target, false);
  // Recorded before the report, so the skill already finds the first target in targets when it
  // handles the hit.
  targets.Add(target);
  Report(target, 0);
  auto owner = battle.lock();
  if (owner && owner->battleTimer) {
    // A weak pointer keeps the timer from holding the projectile alive; if it is gone when the
    // time is up, the callback does nothing.
    std::weak_ptr<Bullet> self = weak_from_this();
    owner->battleTimer->TimeOut(Define().BulletParam.LifeTime, [self] {
      if (auto bullet = std::dynamic_pointer_cast<LightningChainBullet>(self.lock())) bullet->DespawnBullet();
    });
  }
}

void LightningChainBullet::CreateOneLightning(const std::shared_ptr<Unit>& source, const std::shared_ptr<Unit>& to,
                                              bool /*jump*/) {
  auto chain = std::make_shared<Chain>(Chain{SpawnObject(kBeam, source->pos), source, to});
  // Added even when the pool had no beam to give: the link still counts, and LayOut skips it.
  ChainList.Add(chain);
  LayOut(*chain);
  target = to;
  if (to) OnHit(to->pos);
}

void LightningChainBullet::Update() {
  if (IsDead()) return;
  for (const auto& chain : ChainList.Items()) {
    if (chain) LayOut(*chain);
  }
}

void LightningChainBullet::LayOut(const Chain& chain) {
  engine::SceneObject* beam = chain.bulletGo.Get();
  if (beam == nullptr || !chain.source || !chain.target) return;
  const engine::Vector3 from = BeamStart(*chain.source);
  const engine::Vector3 to = chain.target->pos;
  engine::Transform& transform = beam->GetTransform();
  // World position, since the beam's parent is the pool root and both ends are unit positions.
  transform.SetPosition(from);
  // The beam's forward axis points from the target back to the source.
  transform.SetRotation(FacingRotation(from - to));
}

void LightningChainBullet::DespawnBullet() {
  Destroy();
  for (const auto& chain : ChainList.Items()) {
    if (!chain) continue;
    if (engine::SceneObject* beam = chain->bulletGo.Get()) EzPool::Despawn(beam);
    // Cleared so that this chain cannot move a beam the pool may since have handed to another
    // projectile.
    chain->bulletGo = nullptr;
  }
}
