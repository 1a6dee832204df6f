/*
 * Numbers property names in order of first use, in a process-wide table. The map leads from name
 * to id and the vector from id to name; both must grow together, since an id is a position in the
 * vector.
 */
#include "platform/engine/material_properties.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct Names {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

Names& PropertyNames() {
  static Names names;
  return names;
}

}  // namespace

int MaterialProperties::IdOf(std::string_view name) {
  if (name.empty()) throw std::invalid_argument("a material property needs a name");
  Names& table = PropertyNames();
  // The current size is used only for a new name: the first gets 0, the second 1, and a repeated
  // name keeps its id.
  const auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.names.size()));
  if (added) table.names.emplace_back(name);
  return it->second;
}

std::string MaterialProperties::NameOf(int id) {
  const Names& table = PropertyNames();
  if (id < 0 || static_cast<std::size_t>(id) >= table.names.size()) return {};
  return table.names[static_cast<std::size_t>(id)];
}

}  // namespace engine
