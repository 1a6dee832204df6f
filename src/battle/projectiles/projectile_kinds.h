// The projectile kinds chosen by name: skills fire a projectile by its kind's name, from the
// unit that fires it at its target.
#pragma once

#include <memory>

#include "battle/base/kind_registry.h"

class Bullet;
class Unit;

using ProjectileKinds = KindRegistry<std::shared_ptr<Bullet>, std::shared_ptr<Unit>, std::shared_ptr<Unit>>;

// Adds the kinds of this folder: "Bullet", the plain projectile.
void RegisterProjectileKinds(ProjectileKinds& kinds);
