/*
 * Keeps the process-wide set of type bindings and answers questions about them. Declare and
 * DeclareNamespace create bindings that the registry owns, while SetName and SetEngineType add
 * further keys that lead to the same bindings. The inheritance queries follow the base links
 * recursively, depth first in the order of `bases`, so the first match wins. Registration code
 * normally goes through Use, which keeps a module from being registered twice.
 */
#include "platform/lua/type_binding.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine::lua {

bool TypeBinding::IsA(const TypeBinding& other) const {
  if (this == &other) return true;
  return std::any_of(bases.begin(), bases.end(), [&](const BaseLink& base) { return base.type->IsA(other); });
}

// Applies the cast of each link on the way down the recursion, because a base may sit at another
// address than the derived object. With a second base 16 bytes in, an object at 0x1000 comes back
// as 0x1010.
void* TypeBinding::Upcast(void* object, const TypeBinding& target) const {
  if (this == &target) return object;
  for (const BaseLink& base : bases) {
    if (void* found = base.type->Upcast(base.upcast(object), target)) return found;
  }
  return nullptr;
}

// Own members come before those of the bases, so a derived member hides an inherited one.
// AddInstanceMembers fills the script tables in the same order.
const Member* TypeBinding::FindMember(std::string_view memberName) const {
  for (const auto& member : members) {
    if (!member->isStatic && member->name == memberName) return member.get();
  }
  for (const BaseLink& base : bases) {
    if (const Member* found = base.type->FindMember(memberName)) return found;
  }
  return nullptr;
}

// Bases are left out: a static member is found only on the type that declares it.
const Member* TypeBinding::FindStatic(std::string_view memberName) const {
  for (const auto& member : members) {
    if (member->isStatic && member->name == memberName) return member.get();
  }
  return nullptr;
}

std::string TypeBinding::DisplayName() const {
  if (!name.empty()) return name;
  if (!label.empty()) return label;
  return cppType != nullptr ? DemangledName(*cppType) : std::string("?");
}

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

TypeBinding& Registry::Declare(const std::type_info& type) {
  auto found = byType_.find(std::type_index(type));
  if (found != byType_.end()) return *found->second;
  auto binding = std::make_unique<TypeBinding>();
  binding->cppType = &type;
  // The index is the position in `types_`, so it has to be taken before the push_back below.
  binding->index = static_cast<std::uint32_t>(types_.size());
  TypeBinding* raw = binding.get();
  // Held through unique_ptr, so the address of a binding stays the same when the vectors grow.
  owned_.push_back(std::move(binding));
  types_.push_back(raw);
  byType_.emplace(std::type_index(type), raw);
  return *raw;
}

TypeBinding& Registry::DeclareNamespace(const std::string& name) {
  if (TypeBinding* existing = byName_.count(name) != 0 ? byName_.at(name) : nullptr) {
    if (existing->kind != TypeKind::Namespace) throw std::logic_error("'" + name + "' is a type, not a namespace");
    return *existing;
  }
  auto binding = std::make_unique<TypeBinding>();
  binding->kind = TypeKind::Namespace;
  binding->index = static_cast<std::uint32_t>(types_.size());
  TypeBinding* raw = binding.get();
  owned_.push_back(std::move(binding));
  types_.push_back(raw);
  SetName(*raw, name);
  return *raw;
}

const TypeBinding* Registry::Find(const std::type_info& type) const {
  auto found = byType_.find(std::type_index(type));
  return found == byType_.end() ? nullptr : found->second;
}

const TypeBinding* Registry::FindByName(std::string_view name) const {
  auto found = byName_.find(std::string(name));
  return found == byName_.end() ? nullptr : found->second;
}

const TypeBinding* Registry::FindEngineType(const engine::TypeInfo& type) const {
  auto found = byEngineType_.find(&type);
  return found == byEngineType_.end() ? nullptr : found->second;
}

void Registry::SetName(TypeBinding& binding, std::string name) {
  if (binding.name == name) return;
  if (name.empty()) throw std::logic_error("a script type name must not be empty");
  // Claims the new name before giving up the old one: when the name is taken, the throw leaves the
  // binding under its old name.
  auto [it, inserted] = byName_.emplace(name, &binding);
  if (!inserted) throw std::logic_error("script type name '" + name + "' is already used by " + DemangledName(*it->second->cppType));
  if (!binding.name.empty()) byName_.erase(binding.name);
  binding.name = std::move(name);
}

TypeBinding& Registry::Name(TypeBinding& binding, std::string name, TypeKind kind) {
  SetName(binding, std::move(name));
  binding.kind = kind;
  return binding;
}

void Registry::SetEngineType(TypeBinding& binding, const engine::TypeInfo& type) {
  binding.engineType = &type;
  byEngineType_[&type] = &binding;
}

bool Registry::Use(std::string_view module, void (*registrar)(Registry&)) {
  if (std::find(modules_.begin(), modules_.end(), module) != modules_.end()) return false;
  // Recorded before the registrar runs, so modules that Use() each other in a circle stop here
  // instead of recursing.
  modules_.emplace_back(module);
  registrar(*this);
  return true;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && text != nullptr ? text : type.name();
  // The demangler allocates its result with malloc; `result` has copied it by now, and free
  // accepts null after a failure.
  std::free(text);
  return result;
}

}  // namespace engine::lua
