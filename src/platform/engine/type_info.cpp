/*
 * Keeps one process-wide table from qualified names to type descriptions, holding pointers only,
 * so a registered TypeInfo must outlive its use; Transform is in it from the start.
 */
#include "platform/engine/type_info.h"

#include <map>
#include <stdexcept>

#include "platform/engine/transform.h"

namespace engine {
namespace {

// Built on first use, so registrations made by static initializers in other files work in whatever
// order they run.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  static std::map<std::string, const TypeInfo*, std::less<>> types{
      {Transform::StaticType().Name(), &Transform::StaticType()}};
  return types;
}

}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
  // emplace leaves an existing entry alone: registering the same type again changes nothing, while
  // another type under that name throws.
  auto [it, inserted] = Types().emplace(type.Name(), &type);
  if (!inserted && it->second != &type) {
    throw std::logic_error("two different types are registered as " + type.Name());
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, type] : Types()) out.push_back(type);
  return out;
}

}  // namespace engine
