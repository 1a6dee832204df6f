/*
 * Finds living units within a circle on the ground plane, where a Vector2's y stands for world z
 * and height is ignored. InRange does the search, and InRangeExcept filters its result.
 */
#include "battle/skills/target_search.h"

#include <algorithm>

#include "battle/units/unit.h"

namespace target_search {

float PlaneDistanceSquared(const Unit& unit, engine::Vector2 center) {
  const float dx = unit.pos.x - center.x;
  const float dz = unit.pos.z - center.y;
  return dx * dx + dz * dz;
}

core::List<std::shared_ptr<Unit>> InRange(engine::Vector2 center, float range,
                                          const core::List<std::shared_ptr<Unit>>& targets) {
  // Comparing squares avoids a root. The edge is outside: with range 5, a unit offset by 3 and 4
  // gives 25, not below 25, and is left out.
  const float limit = range * range;
  core::List<std::shared_ptr<Unit>> found;
  for (const auto& unit : targets.Items()) {
    // The distance first: it rules out most units without a virtual call.
    if (!unit || !(PlaneDistanceSquared(*unit, center) < limit) || unit->IsDead()) continue;
    found.Add(unit);
    // Keeps the first units in list order, not the nearest.
    if (found.Count() >= kMaxTargets) break;
  }
  return found;
}

// Exclusion follows the search, so excluded units count towards kMaxTargets.
core::List<std::shared_ptr<Unit>> InRangeExcept(engine::Vector2 center, float range,
                                                const core::List<std::shared_ptr<Unit>>& targets,
                                                const core::List<std::shared_ptr<Unit>>& exclude) {
  core::List<std::shared_ptr<Unit>> found = InRange(center, range, targets);
  const auto& skip = exclude.Items();
  found.RemoveAll([&skip](const std::shared_ptr<Unit>& unit) {
    return std::find(skip.begin(), skip.end(), unit) != skip.end();
  });
  return found;
}

}  // namespace target_search
