#include <optional>
#include <string>

#include "core/text.h"
#include "platform/engine/app.h"
#include "platform/engine/asset_store.h"
#include "platform/engine/object_template.h"
#include "platform/engine/pending_operation.h"
#include "platform/engine/paths.h"
#include "platform/engine/player_settings.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/random_source.h"
#include "platform/engine/render_layers.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/lua/binding.h"
#include "platform/lua/bindings.h"
#include "platform/lua/component_type.h"

namespace engine::lua {

namespace {

std::string VectorText(std::initializer_list<float> parts) {
  std::string text = "(";
  for (float part : parts) {
    if (text.size() > 1) text += ", ";
    text += core::ToText(part);
  }
  return text + ")";
}

void RegisterValues(Registry& registry) {
  auto vector2 = registry.Value<Vector2>("Engine.Vector2");
  vector2.Constructor<>()
      .Constructor<float, float>()
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Property("magnitude", &Vector2::Magnitude)
      .Property("sqrMagnitude", &Vector2::SqrMagnitude)
      .Property("normalized", &Vector2::Normalized)
      .Static("Dot", &Vector2::Dot)
      .Static("Distance", &Vector2::Distance)
      .StaticProperty("zero", &Vector2::Zero)
      .StaticProperty("one", &Vector2::One)
      .MetaMethod("__add", [](Vector2 a, Vector2 b) { return a + b; })
      .MetaMethod("__sub", [](Vector2 a, Vector2 b) { return a - b; })
      .MetaMethod("__unm", [](Vector2 a) { return -a; })
      .MetaMethod("__mul", [](Vector2 a, float s) { return a * s; })
      .MetaMethod("__mul", [](float s, Vector2 a) { return a * s; })
      .MetaMethod("__div", [](Vector2 a, float s) { return a / s; });
  vector2.Binding().toText = [](const void* value) {
    const auto& v = *static_cast<const Vector2*>(value);
    return VectorText({v.x, v.y});
  };

  auto vector3 = registry.Value<Vector3>("Engine.Vector3");
  vector3.Constructor<>()
      .Constructor<float, float, float>()
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Property("magnitude", &Vector3::Magnitude)
      .Property("sqrMagnitude", &Vector3::SqrMagnitude)
      .Property("normalized", &Vector3::Normalized)
      .Static("Dot", &Vector3::Dot)
      .Static("Cross", &Vector3::Cross)
      .Static("Distance", &Vector3::Distance)
      .Static("Lerp", &Vector3::Lerp)
      .Static("Scale", &Vector3::Scale)
      .StaticProperty("zero", &Vector3::Zero)
      .StaticProperty("one", &Vector3::One)
      .StaticProperty("up", &Vector3::Up)
      .StaticProperty("forward", &Vector3::Forward)
      .StaticProperty("right", &Vector3::Right)
      .MetaMethod("__add", [](Vector3 a, Vector3 b) { return a + b; })
      .MetaMethod("__sub", [](Vector3 a, Vector3 b) { return a - b; })
      .MetaMethod("__unm", [](Vector3 a) { return -a; })
      .MetaMethod("__mul", [](Vector3 a, float s) { return a * s; })
      .MetaMethod("__mul", [](float s, Vector3 a) { return a * s; })
      .MetaMethod("__div", [](Vector3 a, float s) { return a / s; });
  vector3.Binding().toText = [](const void* value) {
    const auto& v = *static_cast<const Vector3*>(value);
    return VectorText({v.x, v.y, v.z});
  };

  auto quaternion = registry.Value<Quaternion>("Engine.Quaternion");
  quaternion.Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .Property("eulerAngles", &Quaternion::EulerAngles)
      .Property("normalized", &Quaternion::Normalized)
      .Method("Inverse", &Quaternion::Inverse)
      .Static("Euler", Select<Quaternion(float, float, float)>(&Quaternion::Euler))
      .Static("Euler", Select<Quaternion(Vector3)>(&Quaternion::Euler))
      .Static("AngleAxis", &Quaternion::AngleAxis)
      .Static("Angle", &Quaternion::Angle)
      .Static("Dot", &Quaternion::Dot)
      .StaticProperty("identity", &Quaternion::Identity)
      .MetaMethod("__mul", [](Quaternion a, Quaternion b) { return a * b; })
      .MetaMethod("__mul", [](Quaternion a, Vector3 v) { return a * v; });
  quaternion.Binding().toText = [](const void* value) {
    const auto& q = *static_cast<const Quaternion*>(value);
    return VectorText({q.x, q.y, q.z, q.w});
  };
}

void RegisterObjects(Registry& registry) {
  registry.Class<Object>("Engine.Object").Property("ObjectId", &Object::ObjectId);

  registry.Class<Component>("Engine.Component")
      .Base<Object>()
      .Property("Enabled", &Component::Enabled, &Component::SetEnabled)
      .Property("IsLive", &Component::IsLive)
      .Property("SceneObject", &Component::GetSceneObject)
      .Property("Transform", [](const Component& component) -> Transform& { return component.GetTransform(); })
      .Property("Name", [](const Component& component) { return component.Name(); })
      .Method("GetComponent", [](const Component& component, ComponentType type) { return component.GetComponent(*type.type); });

  registry.Class<SceneObject>("Engine.SceneObject")
      .Base<Object>()
      .Constructor([](std::optional<std::string> name, SceneObject* parent) {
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
                return object.FindComponentBelow(*type.type, includeInactive.value_or(false));
              })
      .Method("Components", &SceneObject::Components);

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

  registry.Class<Scene>("Engine.Scene")
      .Base<Object>()
      .Property("Name", [](const Scene& scene) { return scene.Name(); })
      .Property("IsLoaded", &Scene::IsLoaded)
      .Property("RootCount", &Scene::RootCount)
      .Method("RootObjects", &Scene::RootObjects);

  registry.Namespace("Engine").Static("Destroy", [](Object* object) { engine::Destroy(object); });
  // Object templates by asset key, loaded synchronously (and kept by the asset store).
  registry.Namespace("Engine.Template").Static("CreateObject", [](const std::string& key, SceneObject* parent) {
    const auto load = AssetStore::LoadNow<ObjectTemplate>(key);
    if (!load->Succeeded()) throw std::runtime_error(load->Error());
    return load->Result()->CreateObject(parent);
  });
}

void RegisterServices(Registry& registry) {
  registry.Class<PendingOperation>("Engine.PendingOperation")
      .Property("Description", [](const PendingOperation& operation) { return operation.Description(); })
      .Property("IsDone", &PendingOperation::IsDone)
      .Property("Succeeded", &PendingOperation::Succeeded)
      .Property("Error", [](const PendingOperation& operation) { return operation.Error(); })
      .Property("Progress", &PendingOperation::Progress)
      .Property("Priority", &PendingOperation::Priority, &PendingOperation::SetPriority)
      .Method("OnCompleted", &PendingOperation::OnCompleted);

  registry.Enum<SceneLoad>("Engine.SceneLoad")
      .Value("Replace", SceneLoad::Replace)
      .Value("Add", SceneLoad::Add);

  registry.Class<SceneManager>("Engine.SceneManager")
      .Static("LoadScene",
              [](std::string name, std::optional<SceneLoad> mode, std::optional<int> priority) {
                return SceneManager::LoadScene(std::move(name), mode.value_or(SceneLoad::Replace), priority.value_or(0));
              })
      .Static("UnloadScene", [](std::string name, std::optional<int> priority) {
        return SceneManager::UnloadScene(std::move(name), priority.value_or(0));
      })
      .Static("IsRegistered", &SceneManager::IsRegistered)
      .Static("GetActiveScene", &SceneManager::GetActiveScene)
      .Static("SetActiveScene", &SceneManager::SetActiveScene)
      .Static("GetSceneByName", &SceneManager::GetSceneByName)
      .Static("LoadedScenes", &SceneManager::LoadedScenes)
      .StaticProperty("SceneCount", &SceneManager::SceneCount);

  registry.Class<App>("Engine.App")
      .Static("Frame", &App::Frame)
      .Static("Quit", &App::Quit)
      .Static("OpenWebAddress", &App::OpenWebAddress)
      .StaticProperty("InFrame", &App::InFrame)
      .StaticProperty("IsQuitRequested", &App::IsQuitRequested)
      .StaticProperty("FrameCount", &App::FrameCount)
      .StaticProperty("DeltaTime", &App::DeltaTime)
      .StaticProperty("RealDeltaTime", &App::RealDeltaTime)
      .StaticProperty("TimeScale", &App::TimeScale, &App::SetTimeScale)
      .StaticProperty("Time", &App::Time)
      .StaticProperty("RealFrameTime", &App::RealFrameTime)
      .StaticProperty("RealTime", &App::RealTime)
      .StaticProperty("PlatformName", &App::PlatformName);
}

void RegisterPlatform(Registry& registry) {
  registry.Class<PlayerSettings>("Engine.PlayerSettings")
      .Static("HasKey", &PlayerSettings::HasKey)
      .Static("GetString", &PlayerSettings::GetString)
      .Static("GetString", [](std::string_view key) { return PlayerSettings::GetString(key); })
      .Static("GetInt", &PlayerSettings::GetInt)
      .Static("GetInt", [](std::string_view key) { return PlayerSettings::GetInt(key); })
      .Static("GetFloat", &PlayerSettings::GetFloat)
      .Static("GetFloat", [](std::string_view key) { return PlayerSettings::GetFloat(key); })
      .Static("SetString", &PlayerSettings::SetString)
      .Static("SetInt", &PlayerSettings::SetInt)
      .Static("SetFloat", &PlayerSettings::SetFloat)
      .Static("DeleteKey", &PlayerSettings::DeleteKey)
      .Static("DeleteAll", &PlayerSettings::DeleteAll)
      .Static("Save", &PlayerSettings::Save);
  registry.Class<Paths>("Engine.Paths")
      .StaticProperty("BundleFolder", &Paths::BundleFolder)
      .StaticProperty("BuiltInFolder", &Paths::BuiltInFolder)
      .StaticProperty("PersistentFolder", &Paths::PersistentFolder);
  registry.Class<RenderLayers>("Engine.RenderLayers")
      .Static("LayerByName", &RenderLayers::LayerByName)
      .Static("LayerName", &RenderLayers::LayerName);
  // The engine's shared random source.
  registry.Namespace("Engine.Random")
      .Static("Value", [] { return RandomSource::Shared().Value(); })
      .Static("Range", [](int min, int max) { return RandomSource::Shared().Range(min, max); })
      .Static("Range", [](float min, float max) { return RandomSource::Shared().Range(min, max); })
      .Static("Seed", [](std::uint32_t seed) { RandomSource::Shared().Seed(seed); });
}

}  // namespace

void RegisterEngineBindings(Registry& registry) {
  RegisterValues(registry);
  RegisterObjects(registry);
  RegisterServices(registry);
  RegisterPlatform(registry);
}

}  // namespace engine::lua
