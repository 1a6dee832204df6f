/*
 * Publishes engine services to Lua by adding their bindings to a Registry. Entries pair a script
 * name with a native function, or with a small lambda where the native signature does not suit a
 * script call. RegisterEngineServices covers scene loading, pending operations and application
 * state; RegisterEnginePlatform covers stored settings, folders, layers and random numbers. A name
 * given twice forms an overload, told apart by argument count or type.
 */
#include "platform/lua/engine_binding_parts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/app.h"
#include "platform/engine/paths.h"
#include "platform/engine/pending_operation.h"
#include "platform/engine/player_settings.h"
#include "platform/engine/random_source.h"
#include "platform/engine/render_layers.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/lua/binding.h"

namespace engine::lua {

void RegisterEngineServices(Registry& registry) {
  // Priority is the one property here with a setter; the rest offer reading only. The lambdas
  // around Description and Error have deduced return types, which drop any reference from the
  // result.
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

  // Trailing std::optional parameters may be left out, so LoadScene("Menu") runs with
  // SceneLoad::Replace and priority 0. Arguments go by position: the priority comes third in
  // LoadScene but second in UnloadScene, which takes no mode.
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

  // A second function passed to StaticProperty is the setter, so scripts can assign TimeScale and
  // DeviceLanguage but only read the other properties.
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
      .StaticProperty("PlatformName", &App::PlatformName)
      .StaticProperty("DeviceLanguage", &App::DeviceLanguage, &App::SetDeviceLanguage);
}

// The Random lambdas fetch the shared source on each call, so seeding it from a script also
// affects native code drawing from it. In an exact match an int parameter takes only Lua integers:
// Range(1, 6) fits the int overload, Range(0.5, 2) does not.
void RegisterEnginePlatform(Registry& registry) {
  // A function pointer carries no default arguments, so binding &PlayerSettings::GetInt alone
  // would make the fallback mandatory. The one-argument lambda lets the native default apply:
  // GetInt("score") fits the lambda, GetInt("score", 10) the pointer. GetString and GetFloat
  // follow the same pattern.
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

}  // namespace engine::lua
