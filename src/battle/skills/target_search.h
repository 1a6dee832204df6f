// The plain positional search of the battle: living units strictly within a radius of a plane
// point, in the order of the list searched, at most kMaxTargets of them. Projectiles and skill
// actions use it; a skill's own search adds range bonuses, flags and a count (ActiveSkill).
#pragma once

#include <cstddef>
#include <memory>

#include "core/list.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class Unit;

namespace target_search {

inline constexpr std::size_t kMaxTargets = 100;

inline engine::Vector2 Plane(engine::Vector3 p) { return {p.x, p.z}; }

// Squared distance on the battle plane (x and z) between a unit's position and center.
float PlaneDistanceSquared(const Unit& unit, engine::Vector2 center);

core::List<std::shared_ptr<Unit>> InRange(engine::Vector2 center, float range,
                                          const core::List<std::shared_ptr<Unit>>& targets);

// The same without the units of exclude (the ones a projectile has already hit).
core::List<std::shared_ptr<Unit>> InRangeExcept(engine::Vector2 center, float range,
                                                const core::List<std::shared_ptr<Unit>>& targets,
                                                const core::List<std::shared_ptr<Unit>>& exclude);

}  // namespace target_search
