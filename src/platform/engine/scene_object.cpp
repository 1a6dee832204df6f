/*
 * Gives a scene object its hierarchy and component operations. Parent, child, path and scene
 * lookups are answered through the transform, while creation, activation, attachment and deferred
 * destruction are handed to the world. Component lookups scan components_ in order and match by
 * run-time type.
 */
#include "platform/engine/scene_object.h"

#include <stdexcept>

#include "platform/engine/world.h"

namespace engine {

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  return detail::World::Get().CreateObject(std::move(name), parent);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) { detail::World::Get().SetActive(*this, active); }

// Survival is not a separate flag: it means that the tree's root belongs to the survivors' scene,
// so a child answers as its root does.
bool SceneObject::SurvivesSceneChange() const { return GetScene() == &detail::World::Get().Survivors(); }

void SceneObject::SetSurvivesSceneChange(bool survive) { detail::World::Get().MarkSurvivor(*this, survive); }

// Only the root's scene_ is read, so the value in a child's transform does not matter.
Scene* SceneObject::GetScene() const { return transform_->Root()->scene_; }

SceneObject* SceneObject::Parent() const {
  Transform* p = transform_->Parent();
  return p != nullptr ? p->GetSceneObject() : nullptr;
}

SceneObject* SceneObject::GetChild(std::size_t index) const { return transform_->GetChild(index)->GetSceneObject(); }

SceneObject* SceneObject::Find(std::string_view path) const {
  Transform* t = transform_->Find(path);
  return t != nullptr ? t->GetSceneObject() : nullptr;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  TypeInfo::Factory factory = type.GetFactory();
  if (factory == nullptr) throw std::invalid_argument("component type " + type.Name() + " cannot be created");
  std::unique_ptr<Component> owned = factory();
  // Taken before the move, since Attach receives ownership and the local pointer is empty
  // afterwards.
  Component* raw = owned.get();
  Attach(std::move(owned));
  return raw;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (type == nullptr) throw std::invalid_argument("unknown component type '" + std::string(typeName) + "'");
  return AddComponent(*type);
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // IsA also accepts derived types, so the result may be a subclass of the requested type.
    if (c->GetType().IsA(type)) return c.get();
  }
  return nullptr;
}

std::vector<Component*> SceneObject::GetComponents(const TypeInfo& type) const {
  std::vector<Component*> out;
  for (const auto& c : components_) {
    if (c->GetType().IsA(type)) out.push_back(c.get());
  }
  return out;
}

Component* SceneObject::FindComponentBelow(const TypeInfo& type, bool includeInactive) const {
  // This cuts off the whole branch: a match below an inactive child is found only when
  // includeInactive is true.
  if (!includeInactive && !activeInTree_) return nullptr;
  if (Component* c = GetComponent(type)) return c;
  for (std::size_t i = 0; i < ChildCount(); ++i) {
    if (Component* c = GetChild(i)->FindComponentBelow(type, includeInactive)) return c;
  }
  return nullptr;
}

std::vector<Component*> SceneObject::Components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  detail::World::Get().Attach(*this, std::move(component));
}

void Destroy(Object* object) {
  if (object != nullptr) detail::World::Get().RequestDestroy(*object);
}

}  // namespace engine
