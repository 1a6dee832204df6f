// Internal: the engine's process-wide state (objects, update lists, routines, scenes, clocks)
// and the operations that keep the lifecycle rules. Public code uses SceneObject, Component,
// App and SceneManager; this header is for the engine's own sources.
#pragma once

#include <cstdint>
#include <optional>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "platform/engine/pending_operation.h"
#include "platform/engine/device_settings.h"
#include "platform/engine/font.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace engine {
enum class SceneLoad;
}

namespace engine::detail {

struct SceneRequest {
  enum class Kind { Load, Unload };
  Kind kind;
  SceneLoad mode;
  std::string name;
  std::shared_ptr<PendingOperation> operation;
};

class World {
 public:
  static World& Get();
  // Destroys everything (running OnDisabled/OnDestroyed) and starts from a fresh state.
  static void Reset();
  // Outside any frame, lifecycle hook and routine step: where frames may run and Reset may happen.
  bool AtTopLevel() const { return !inFrame && hookDepth_ == 0 && !routines.InStep(); }

  World();
  ~World();

  // Objects and components.
  SceneObject* CreateObject(std::string name, SceneObject* parent);
  void Attach(SceneObject& object, std::unique_ptr<Component> component);
  void SetActive(SceneObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(Transform& transform, Transform* parent, bool keepWorldPosition);
  void MarkSurvivor(SceneObject& object, bool survive);
  void RequestDestroy(Object& object);
  // Immediate destruction, for scene unloads and reset; never during an update loop.
  void DestroyObjectNow(SceneObject& object);

  // Frame phases.
  void RunStarts();
  void RunUpdates();
  void RunAfterFrames();
  void ProcessDestroyQueue();
  void ProcessSceneRequests();

  // Scenes.
  Scene& SceneForNewObject();
  Scene& AddScene(std::string name);
  void RemoveScene(Scene& scene);
  Scene& Survivors() { return *survivors_; }

  FrameClock clock;
  RoutineScheduler routines;

  std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
  Scene* activeScene = nullptr;
  Scene* buildingScene = nullptr;  // the scene whose factory is running
  std::map<std::string, std::function<void(Scene&)>, std::less<>> factories;
  std::vector<SceneRequest> sceneRequests;

  bool inFrame = false;
  bool quitRequested = false;
  bool quittingRaised = false;
  core::Event<> quitting;
  core::Event<> inputPhase;
  std::function<void(const std::string&)> openUrlHandler;
  std::string platformName = "Linux";
  std::optional<std::int32_t> deviceLanguage;  // set in code; else the build setting
  DeviceSettings device;
  core::Event<const Font&> fontAtlasRebuilt;

 private:
  using Hook = void (Component::*)();
  int hookDepth_ = 0;  // lifecycle hooks running (nested ones included)
  void Call(Component& component, Hook hook, const char* hookName);
  void RefreshActive(SceneObject& object);
  void RefreshComponent(Component& component);
  void DestroyComponentNow(Component& component);
  void Detach(Transform& transform);
  void AttachAsLast(Transform& transform, Transform* parent, Scene* scene);
  void ReleaseComponent(Component& component);
  void CompactUpdateList();

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> updateList_;  // null where a component went away
  std::size_t updateListHoles_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  std::unique_ptr<Scene> survivors_;
};

}  // namespace engine::detail
