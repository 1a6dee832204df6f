#include <memory>
#include <utility>

#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/units/unit.h"
#include "platform/lua/binding.h"

namespace lua = engine::lua;
using battle_script::ForBattle;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

void RegisterBattleProjectileBindings(lua::Registry& registry) {
  registry.Class<Bullet>("Bullet")
      .Base<BasicMovable>()
      .Constructor([](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target) {
        return std::make_shared<Bullet>(std::move(host), std::move(target));
      })
      .Field("bulletGo", &Bullet::bulletGo)
      .Field("host", &Bullet::host)
      .Field("target", &Bullet::target)
      .Property("battle", WeakGetter(&Bullet::battle), WeakSetter(&Bullet::battle))
      .Method("Update", &Bullet::Update)
      .Method("Destroy", &Bullet::Destroy);
  registry.Class<BulletMgr>("BulletMgr")
      .Constructor(ForBattle<BulletMgr>())
      .Field("bullets", &BulletMgr::bullets)
      .Property("battle", WeakGetter(&BulletMgr::battle), WeakSetter(&BulletMgr::battle))
      .Method("Update", &BulletMgr::Update);
}
