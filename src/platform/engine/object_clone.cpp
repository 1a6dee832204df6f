/*
 * Keeps a process-wide table from object id to the builder that can make the object again.
 * CloneObject tries that builder first and falls back to CopyStructure, which calls CloneObject
 * for each child, so a described child under an undescribed parent is still rebuilt from its
 * description. Both ways end in the same steps, which copy name, layer, placement and active flag
 * from the source.
 */
#include "platform/engine/object_clone.h"

#include <unordered_map>

#include "platform/engine/console.h"

namespace engine {

namespace {

struct Source {
  Ref<SceneObject> object;
  CloneBuilder builder;
};

struct Sources {
  std::unordered_map<std::uint64_t, Source> byId;
  std::size_t sweepAt = 1024;
};

Sources& State() {
  static Sources sources;
  return sources;
}

// Drops the entries of destroyed objects once the table has doubled since the last sweep.
void Sweep(Sources& sources) {
  if (sources.byId.size() < sources.sweepAt) return;
  std::erase_if(sources.byId, [](const auto& entry) { return !entry.second.object; });
  // With 3000 entries left the next sweep waits for 6000; with 100 left the floor of 1024 applies.
  sources.sweepAt = std::max<std::size_t>(1024, sources.byId.size() * 2);
}

const CloneBuilder* Find(const SceneObject& object) {
  const auto found = State().byId.find(object.ObjectId());
  // An entry can outlast its object until the next sweep, so the reference is tested as well.
  if (found == State().byId.end() || !found->second.object) return nullptr;
  return &found->second.builder;
}

SceneObject* CopyStructure(const SceneObject& source, SceneObject* parent) {
  SceneObject* copy = SceneObject::Create(source.Name(), parent);
  // Stays inactive while components and children are added; CloneObject sets the final flag.
  copy->SetActive(false);
  for (Component* component : source.Components()) {
    // CloneObject copies the placement through GetTransform, so no Transform is added here.
    if (dynamic_cast<Transform*>(component) != nullptr) continue;
    // Component types without a factory are left out of the copy.
    if (component->GetType().GetFactory() != nullptr) copy->AddComponent(component->GetType());
  }
  for (std::size_t i = 0; i < source.ChildCount(); ++i) CloneObject(*source.GetChild(i), copy);
  return copy;
}

}  // namespace

void SetCloneSource(const SceneObject& object, CloneBuilder builder) {
  Sources& sources = State();
  Sweep(sources);
  // Recording a source again for the same object replaces its earlier builder.
  sources.byId[object.ObjectId()] = {Ref<SceneObject>(const_cast<SceneObject*>(&object)), std::move(builder)};
}

bool HasCloneSource(const SceneObject& object) { return Find(object) != nullptr; }

SceneObject* CloneObject(const SceneObject& source, SceneObject* parent) {
  SceneObject* copy = nullptr;
  if (const CloneBuilder* builder = Find(source)) {
    const CloneBuilder keep = *builder;  // building may record new sources and rehash the table
    try {
      copy = keep(parent);
    } catch (const std::exception& error) {
      ConsoleWrite(ConsoleType::Warning, "'" + source.Name() + "' could not be built again (" + error.what() +
                                             "): copied without field values");
    }
  }
  if (copy == nullptr) {
    // Skipped when a builder exists, as a build that threw has already been reported above.
    if (Find(source) == nullptr) ConsoleWrite(ConsoleType::Warning, "'" + source.Name() + "' has no description: copied without field values");
    copy = CopyStructure(source, parent);
  }
  copy->SetName(source.Name());
  copy->SetLayer(source.Layer());
  Transform& to = copy->GetTransform();
  const Transform& from = source.GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  // Comes last, so the copy turns active only with its children and placement set.
  copy->SetActive(source.ActiveFlag());
  return copy;
}

}  // namespace engine
