/*
 * Exposes the projectile classes and their manager to Lua, in one registration call that scripts
 * depend on for names, fields and constructors. Bullet comes first and the kinds name it as their
 * base, directly or through LinearBullet, so its members are registered once. A script can get a
 * projectile in two ways: from a kind's constructor, which launches it and leaves it to the
 * script, or from BulletMgr, which also lists it to be stepped.
 */
#include <memory>
#include <utility>

#include "battle/base/member_access.h"
#include "battle/battle.h"
#include "battle/bindings.h"
#include "battle/map/map_path.h"
#include "battle/projectiles/bullet.h"
#include "battle/projectiles/bullet_mgr.h"
#include "battle/projectiles/empty_bullet.h"
#include "battle/base/i_bullet_hit.h"
#include "battle/projectiles/lightning_chain_bullet.h"
#include "battle/projectiles/linear_bullet.h"
#include "battle/projectiles/spring_bullet.h"
#include "battle/projectiles/trace_bullet.h"
#include "battle/projectiles/trace_path_bullet.h"
#include "battle/projectiles/yan_yue_zhan_bullet.h"
#include "battle/skills/active_skill.h"
#include "battle/units/unit.h"
#include "platform/lua/binding.h"
#include "table/records/bullet_define.h"

namespace lua = engine::lua;
using battle_script::ForBattle;
using battle_script::WeakGetter;
using battle_script::WeakSetter;

namespace {

// The constructor scripts call: the kind is made and launched, not added to any battle list.
template <typename Kind>
auto Launched() {
  // Gives the registry a factory with the four arguments the kinds share. BulletMgr::Update does
  // not reach the result unless it is put into bullets, so a script that builds one itself has to
  // step it too. A null host ends in the std::invalid_argument of Bullet's constructor.
  return [](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target, std::shared_ptr<IBulletHit> skill,
            std::shared_ptr<BulletDefine> define) {
    auto bullet = std::make_shared<Kind>(std::move(host), std::move(target), std::move(skill), std::move(define));
    // Has to follow make_shared: a kind may report a hit from Launch, and Report calls
    // shared_from_this, which throws while no shared pointer holds the object.
    bullet->Launch();
    return bullet;
  };
}

}  // namespace

void RegisterBattleProjectileBindings(lua::Registry& registry) {
  registry.Class<IBulletHit>("IBulletHit").Method("DispatchBulletHit", &IBulletHit::DispatchBulletHit);
  // The bulletDefine property has a getter alone, and its cast drops const because the member
  // points to a const record while scripts are given plain BulletDefine. battle is a weak pointer,
  // so it goes through WeakGetter and WeakSetter.
  registry.Class<Bullet>("Bullet")
      .Base<BasicMovable>()
      .Constructor([](std::shared_ptr<Unit> host, std::shared_ptr<Unit> target) {
        // Skill and record stay null here, so Report and OnHit do nothing for this object, and its
        // Launch is the empty base one.
        return std::make_shared<Bullet>(std::move(host), std::move(target));
      })
      .Field("bulletGo", &Bullet::bulletGo)
      .Property("bulletDefine", [](const Bullet& b) { return std::const_pointer_cast<BulletDefine>(b.bulletDefine); })
      .Field("activeSkill", &Bullet::activeSkill)
      .Field("host", &Bullet::host)
      .Field("target", &Bullet::target)
      .Property("battle", WeakGetter(&Bullet::battle), WeakSetter(&Bullet::battle))
      .Method("Launch", &Bullet::Launch)
      .Method("Update", &Bullet::Update)
      .Method("Destroy", &Bullet::Destroy)
      .Method("OnHit", &Bullet::OnHit);
  // The script gets this one back already dead, since its Launch reports the hit and sets the flag
  // at once.
  registry.Class<EmptyBullet>("EmptyBullet")
      .Base<Bullet>()
      .Constructor(Launched<EmptyBullet>());
  registry.Class<TraceBullet>("TraceBullet")
      .Base<Bullet>()
      .Constructor(Launched<TraceBullet>()).Field("spd", &TraceBullet::spd);
  registry.Class<SpringBullet>("SpringBullet")
      .Base<Bullet>()
      .Constructor(Launched<SpringBullet>())
      .Field("spd", &SpringBullet::spd)
      .Field("targets", &SpringBullet::targets)
      .Field("jumpCount", &SpringBullet::jumpCount)
      .Method("Hit", &SpringBullet::Hit);
  registry.Class<LinearBullet>("LinearBullet")
      .Base<Bullet>()
      .Constructor(Launched<LinearBullet>())
      .Field("spd", &LinearBullet::spd)
      .Field("flyDir", &LinearBullet::flyDir)
      .Field("targetPos", &LinearBullet::targetPos)
      .Field("targets", &LinearBullet::targets);
  // With LinearBullet as base, spd, flyDir, targetPos and targets are reached through it and need
  // no second entry. activeSkill is registered again for this kind, with a getter alone.
  registry.Class<YanYueZhanBullet>("YanYueZhanBullet")
      .Base<LinearBullet>()
      .Constructor(Launched<YanYueZhanBullet>())
      .Constant("totalTime", YanYueZhanBullet::totalTime)
      .Property("activeSkill", [](const YanYueZhanBullet& b) { return b.activeSkill; })
      .Field("damage", &YanYueZhanBullet::damage)
      .Field("rate", &YanYueZhanBullet::rate);
  registry.Class<TracePathBullet>("TracePathBullet")
      .Base<Bullet>()
      .Constructor(Launched<TracePathBullet>())
      .Field("spd", &TracePathBullet::spd)
      .Field("mapPath", &TracePathBullet::mapPath)
      .Field("flyDist", &TracePathBullet::flyDist)
      .Field("maxFlyDist", &TracePathBullet::maxFlyDist)
      .Field("nowFlyDist", &TracePathBullet::nowFlyDist)
      .Field("targetPos", &TracePathBullet::targetPos)
      .Property("activeSkill", [](const TracePathBullet& b) { return b.activeSkill; })
      .Field("targets", &TracePathBullet::targets)
      .Method("SetNewTarget", &TracePathBullet::SetNewTarget)
      .Method("MoveToTarget", &TracePathBullet::MoveToTarget);
  // Scripts can build a link with nothing set; LayOut passes over one that lacks its beam, source
  // or target, so a half-filled link may sit in ChainList.
  registry.Class<LightningChainBullet::Chain>("LightningChainBullet.Chain")
      .Constructor<>()
      .Field("bulletGo", &LightningChainBullet::Chain::bulletGo)
      .Field("source", &LightningChainBullet::Chain::source)
      .Field("target", &LightningChainBullet::Chain::target);
  registry.Class<LightningChainBullet>("LightningChainBullet")
      .Base<Bullet>()
      .Constructor(Launched<LightningChainBullet>())
      .Field("targets", &LightningChainBullet::targets)
      .Field("jumpCount", &LightningChainBullet::jumpCount)
      .Field("ChainList", &LightningChainBullet::ChainList)
      .Method("CreateOneLightning", &LightningChainBullet::CreateOneLightning)
      .Method("DespawnBullet", &LightningChainBullet::DespawnBullet);
  // CreateBullet is overloaded, so its address alone would be ambiguous; Select picks the
  // signature that takes a record id, and the overload taking the record itself is not bound.
  registry.Class<BulletMgr>("BulletMgr")
      .Constructor(ForBattle<BulletMgr>())
      .Field("bullets", &BulletMgr::bullets)
      .Property("battle", WeakGetter(&BulletMgr::battle), WeakSetter(&BulletMgr::battle))
      .Method("CreateBullet", lua::Select<std::shared_ptr<Bullet>(std::shared_ptr<Unit>, std::shared_ptr<Unit>,
                                                                   std::shared_ptr<IBulletHit>, std::int32_t)>(
                                  &BulletMgr::CreateBullet))
      .Method("Update", &BulletMgr::Update);
}
