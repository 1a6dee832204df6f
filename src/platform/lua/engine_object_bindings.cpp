/*
 * Describes the engine's object family to scripts: the common base object, components, scene
 * objects, transforms and scenes, followed by two namespaces for destroying objects and creating
 * them from templates. Each derived type names its base, so a transform can be passed where a
 * component or a plain object is expected. Member functions are bound directly where their
 * signatures suit scripts, and through lambdas where arguments need adapting, such as filling in
 * an omitted optional or unwrapping a component type.
 */
#include "platform/lua/engine_binding_parts.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/binding.h"
#include "platform/lua/component_type.h"

namespace engine::lua {

void RegisterEngineObjects(Registry& registry) {
  registry.Class<Object>("Engine.Object").Property("ObjectId", &Object::ObjectId);

  // The Transform getter states its reference return type because a plain lambda would return by
  // value. Dereferencing type.type is valid in GetComponent because converting a ComponentType
  // argument throws before it would yield a null type.
  registry.Class<Component>("Engine.Component")
      .Base<Object>()
      .Property("Enabled", &Component::Enabled, &Component::SetEnabled)
      .Property("IsLive", &Component::IsLive)
      .Property("SceneObject", &Component::GetSceneObject)
      .Property("Transform", [](const Component& component) -> Transform& { return component.GetTransform(); })
      .Property("Name", [](const Component& component) { return component.Name(); })
      .Method("GetComponent", [](const Component& component, ComponentType type) { return component.GetComponent(*type.type); });

  // Construction goes through a factory, since Constructor<A...>() never builds engine objects.
  registry.Class<SceneObject>("Engine.SceneObject")
      .Base<Object>()
      .Constructor([](std::optional<std::string> name, SceneObject* parent) {
        // A script that leaves out the name gets an object called "New Object".
        return SceneObject::Create(name.value_or("New Object"), parent);
      })
      .Property("Name", [](const SceneObject& object) { return object.Name(); },
                [](SceneObject& object, std::string name) { object.SetName(std::move(name)); })
      .Property("ActiveFlag", &SceneObject::ActiveFlag)
      .Property("ActiveInTree", &SceneObject::ActiveInTree)
      .Method("SetActive", &SceneObject::SetActive)
      .Property("Layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .Property("SurvivesSceneChange", &SceneObject::SurvivesSceneChange, &SceneObject::SetSurvivesSceneChange)
      .Property("Scene", &SceneObject::GetScene)
      .Property("Transform", [](const SceneObject& object) -> Transform& { return object.GetTransform(); })
      .Property("Parent", &SceneObject::Parent)
      .Property("ChildCount", &SceneObject::ChildCount)
      .Method("GetChild", &SceneObject::GetChild)
      .Method("Find", &SceneObject::Find)
      .Method("AddComponent", [](SceneObject& object, ComponentType type) { return object.AddComponent(*type.type); })
      .Method("GetComponent", [](const SceneObject& object, ComponentType type) { return object.GetComponent(*type.type); })
      .Method("GetComponents",
              [](const SceneObject& object, ComponentType type) { return object.GetComponents(*type.type); })
      .Method("FindComponentBelow",
              [](const SceneObject& object, ComponentType type, std::optional<bool> includeInactive) {
                // Inactive objects are searched only on request: an omitted flag counts as false.
                return object.FindComponentBelow(*type.type, includeInactive.value_or(false));
              })
      .Method("Components", &SceneObject::Components);

  // WorldScale, Parent and ChildCount have getters only; scripts change the parent through
  // SetParent, where they can also choose what happens to the position.
  registry.Class<Transform>("Engine.Transform")
      .Base<Component>()
      .Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("Position", &Transform::Position, &Transform::SetPosition)
      .Property("Rotation", &Transform::Rotation, &Transform::SetRotation)
      .Property("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
      .Property("WorldScale", &Transform::WorldScale)
      .Property("Parent", &Transform::Parent)
      .Property("ChildCount", &Transform::ChildCount)
      .Property("ChildIndex", &Transform::GetChildIndex, &Transform::SetChildIndex)
      .Method("SetParent", [](Transform& transform, Transform* parent, std::optional<bool> keepWorldPosition) {
        // An omitted flag counts as true, so by default the world position is kept when the parent
        // changes.
        transform.SetParent(parent, keepWorldPosition.value_or(true));
      })
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", &Transform::Find)
      .Method("Root", &Transform::Root)
      .Method("IsChildOf", &Transform::IsChildOf)
      .Method("LocalToWorldPoint", &Transform::LocalToWorldPoint)
      .Method("WorldToLocalPoint", &Transform::WorldToLocalPoint)
      .Method("LocalToWorldDirection", &Transform::LocalToWorldDirection)
      .Method("MoveToFirst", &Transform::MoveToFirst)
      .Method("MoveToLast", &Transform::MoveToLast);

  // Scenes are read-only to scripts: there is no constructor and no property has a setter.
  registry.Class<Scene>("Engine.Scene")
      .Base<Object>()
      .Property("Name", [](const Scene& scene) { return scene.Name(); })
      .Property("IsLoaded", &Scene::IsLoaded)
      .Property("RootCount", &Scene::RootCount)
      .Method("RootObjects", &Scene::RootObjects);

  // Taking the base Object* lets one function accept components and scene objects alike.
  registry.Namespace("Engine").Static("Destroy", [](Object* object) { engine::Destroy(object); });
  // Object templates by asset key, loaded synchronously (and kept by the asset store).
  registry.Namespace("Engine.Template").Static("CreateObject", [](const std::string& key, SceneObject* parent) {
    // The load completes within this call, so the script waits for it and can use the new object
    // on the next line.
    const auto load = AssetStore::LoadNow<ObjectTemplate>(key);
    // The outcome is checked before Result() is touched; a failed load surfaces as an exception
    // carrying the store's error text.
    if (!load->Succeeded()) throw std::runtime_error(load->Error());
    return load->Result()->CreateObject(parent);
  });
}

}  // namespace engine::lua
