/*
 * Creates projectiles from bullet records and steps them. Both CreateBullet overloads end in the
 * one taking a record, which turns the record's type into a kind name, builds and launches that
 * kind, and then lists it in the battle's moveUnits and in bullets. Update is where dead
 * projectiles leave bullets.
 */
#include "battle/projectiles/bullet_mgr.h"

#include <string>

#include "battle/base/battle_log.h"
#include "battle/battle.h"
#include "battle/projectiles/projectile_kinds.h"
#include "table/config.h"
#include "table/records/bullet_define.h"
#include "table/table_enum.h"

std::shared_ptr<Bullet> BulletMgr::CreateBullet(std::shared_ptr<Unit> host, std::shared_ptr<Unit> target,
                                                std::shared_ptr<IBulletHit> activeSkill, std::int32_t bulletId) {
  auto owner = battle.lock();
  // If the battle is gone the record stays null, and the other overload logs the error and returns
  // null.
  std::shared_ptr<const BulletDefine> define = owner ? owner->Tables().GetBulletById(bulletId) : nullptr;
  return CreateBullet(std::move(host), std::move(target), std::move(activeSkill), std::move(define));
}

std::shared_ptr<Bullet> BulletMgr::CreateBullet(std::shared_ptr<Unit> host, std::shared_ptr<Unit> target,
                                                std::shared_ptr<IBulletHit> activeSkill,
                                                std::shared_ptr<const BulletDefine> bulletDefine) {
  const ProjectileKinds& kinds = BattleProjectileKinds();
  std::optional<std::string_view> kind;
  if (bulletDefine) kind = TableEnumToName(bulletDefine->BulletType);
  // "Bullet" is the plain projectile for scripts, not a record type.
  if (!kind || *kind == "Bullet" || !kinds.Has(*kind)) {
    BattleLog::LogError("bullet is null");
    return nullptr;
  }
  std::shared_ptr<Bullet> bullet = kinds.Create(*kind, std::move(host), std::move(target), std::move(activeSkill), bulletDefine);
  bullet->Launch();
  auto owner = battle.lock();
  if (owner) owner->moveUnits.Add(bullet);
  bullets.Add(bullet);
  return bullet;
}

void BulletMgr::Update() {
  for (std::size_t i = 0; i < bullets.Count(); ++i) {
    // The copied pointer keeps the projectile alive and in place even if its Update adds to
    // bullets and the list moves its storage.
    std::shared_ptr<Bullet> bullet = bullets[i];
    if (bullet) bullet->Update();
  }
  // Removal waits until the pass is over, because erasing inside it would shift the indexes and
  // skip a projectile.
  bullets.RemoveAll([](const std::shared_ptr<Bullet>& bullet) { return !bullet || bullet->IsDead(); });
}
