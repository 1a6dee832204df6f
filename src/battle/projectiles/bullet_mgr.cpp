#include "battle/projectiles/bullet_mgr.h"

void BulletMgr::Update() {
  for (std::size_t i = 0; i < bullets.Count(); ++i) {
    std::shared_ptr<Bullet> bullet = bullets[i];
    if (bullet) bullet->Update();
  }
  bullets.RemoveAll([](const std::shared_ptr<Bullet>& bullet) { return !bullet || bullet->IsDead(); });
}
