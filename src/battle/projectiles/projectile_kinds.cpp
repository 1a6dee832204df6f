#include "battle/projectiles/projectile_kinds.h"

#include <utility>

#include "battle/projectiles/bullet.h"

void RegisterProjectileKinds(ProjectileKinds& kinds) {
  kinds.Add("Bullet", [](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target) {
    return std::make_shared<Bullet>(std::move(host), std::move(target));
  });
}
