#include "battle/projectiles/bullet.h"

#include <stdexcept>

#include "battle/units/unit.h"

Bullet::Bullet(std::shared_ptr<Unit> host_, std::shared_ptr<Unit> target_)
    : host(std::move(host_)), target(std::move(target_)) {
  if (!host) throw std::invalid_argument("a projectile needs the unit that fires it");
  battle = host->battle;
  pos = host->pos;
}

void Bullet::SetViewPos(engine::Vector3 p) {
  if (engine::SceneObject* object = bulletGo.Get()) object->GetTransform().SetLocalPosition(p);
}
