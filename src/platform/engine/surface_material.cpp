/*
 * Turns property names into numbers and reads a material's values by number, giving a default for
 * an unset one without adding an entry.
 */
#include "platform/engine/surface_material.h"

#include <map>
#include <string>

namespace engine {

std::int32_t SurfaceMaterial::PropertyId(std::string_view name) {
  static std::map<std::string, std::int32_t, std::less<>> ids;
  auto found = ids.find(name);
  if (found != ids.end()) return found->second;
  // Nothing is erased from the map, so size + 1 is a free number: the first name gets 1, the
  // second 2.
  const auto id = static_cast<std::int32_t>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

float SurfaceMaterial::GetFloat(std::int32_t id) const {
  auto found = floats_.find(id);
  return found != floats_.end() ? found->second : 0.0f;
}

Color SurfaceMaterial::GetColor(std::int32_t id) const {
  auto found = colors_.find(id);
  return found != colors_.end() ? found->second : Color::White();
}

}  // namespace engine
