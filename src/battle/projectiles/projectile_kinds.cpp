/*
 * Binds each projectile class to the name that bullet records use and builds the shared lookup
 * table from those bindings. The table is assembled in a local value and then kept as a constant,
 * so callers can only read it.
 */
#include "battle/projectiles/projectile_kinds.h"

#include <utility>

#include "battle/projectiles/bullet.h"
#include "battle/projectiles/empty_bullet.h"
#include "battle/projectiles/lightning_chain_bullet.h"
#include "battle/projectiles/linear_bullet.h"
#include "battle/projectiles/spring_bullet.h"
#include "battle/projectiles/trace_bullet.h"
#include "battle/projectiles/trace_path_bullet.h"
#include "battle/projectiles/yan_yue_zhan_bullet.h"

namespace {

// Kind must derive from Bullet and take these four arguments in its constructor. It is created
// under shared ownership, which YanYueZhanBullet relies on when it takes a weak pointer to itself.
template <typename Kind>
void AddKind(ProjectileKinds& kinds, std::string name) {
  kinds.Add(std::move(name), [](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target,
                                std::shared_ptr<IBulletHit> skill, std::shared_ptr<const BulletDefine> define) {
    return std::make_shared<Kind>(std::move(host), std::move(target), std::move(skill), std::move(define));
  });
}

}  // namespace

void RegisterProjectileKinds(ProjectileKinds& kinds) {
  AddKind<Bullet>(kinds, "Bullet");
  AddKind<EmptyBullet>(kinds, "EmptyBullet");
  AddKind<TraceBullet>(kinds, "Trace");
  AddKind<LightningChainBullet>(kinds, "LightningChain");
  AddKind<SpringBullet>(kinds, "Spring");
  AddKind<LinearBullet>(kinds, "Linear");
  AddKind<TracePathBullet>(kinds, "TracePath");
  AddKind<YanYueZhanBullet>(kinds, "YanYueZhan");
}

const ProjectileKinds& BattleProjectileKinds() {
  // A function-local static is initialised once, even when several threads make the first call.
  static const ProjectileKinds kinds = [] {
    ProjectileKinds table("projectile kind");
    RegisterProjectileKinds(table);
    return table;
  }();
  return kinds;
}
