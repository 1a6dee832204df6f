// The projectile kinds chosen by name: a bullet record's BulletType names the kind, made from
// the unit that fires it, its target, the skill that receives the hits and the record.
#pragma once

#include <memory>

#include "battle/base/kind_registry.h"

class Bullet;
class IBulletHit;
class Unit;
struct BulletDefine;

using ProjectileKinds = KindRegistry<std::shared_ptr<Bullet>, std::shared_ptr<Unit>, std::shared_ptr<Unit>,
                                     std::shared_ptr<IBulletHit>, std::shared_ptr<const BulletDefine>>;

// Adds the kinds of this folder: "Bullet", the plain projectile, and one kind per BulletType
// with a class, under the type's name ("EmptyBullet", "Trace", "LightningChain", "Spring",
// "Linear", "TracePath", "YanYueZhan").
void RegisterProjectileKinds(ProjectileKinds& kinds);

// The table of this folder, filled on first use.
const ProjectileKinds& BattleProjectileKinds();
