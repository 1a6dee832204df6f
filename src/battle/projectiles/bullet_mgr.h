// The battle's projectiles, stepped once per battle step after the units, also while the
// battle is paused.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/projectiles/bullet.h"
#include "core/list.h"

class Battle;
class IBulletHit;
class Unit;
struct BulletDefine;

class BulletMgr {
 public:
  explicit BulletMgr(std::weak_ptr<Battle> battle_) : battle(std::move(battle_)) {}

  core::List<std::shared_ptr<Bullet>> bullets;
  std::weak_ptr<Battle> battle;

  // Makes the projectile of the bullet record with that id (the battle's tables) from host at
  // target. The kind is launched before it is added to the battle's moveUnits and to bullets,
  // so a kind that hits at once reports first. A record whose type has no kind logs
  // "bullet is null " as an error and gives null; so does a missing record (logged by the
  // registry). Without loadable tables the registry's ConfigError is thrown; the kinds that
  // take their numbers from the firing skill (crescent slash, wave) throw
  // std::invalid_argument when something else fires them, and std::out_of_range when the
  // skill's level has no argument; nothing is added then.
  std::shared_ptr<Bullet> CreateBullet(std::shared_ptr<Unit> host, std::shared_ptr<Unit> target,
                                       std::shared_ptr<IBulletHit> activeSkill, std::int32_t bulletId);
  // The same with the record itself.
  std::shared_ptr<Bullet> CreateBullet(std::shared_ptr<Unit> host, std::shared_ptr<Unit> target,
                                       std::shared_ptr<IBulletHit> activeSkill,
                                       std::shared_ptr<const BulletDefine> bulletDefine);

  // Steps every projectile by index, so one added during the pass is stepped in it too, then
  // drops the dead ones, keeping the order of the rest. (The battle drops them from its
  // moveUnits at its next step.)
  void Update();
};
