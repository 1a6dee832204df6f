// Scenes by name. A scene is a factory: a function that builds the scene's objects (the objects
// it creates become the scene's roots). Loads and unloads are asynchronous: each request returns
// an PendingOperation that completes in the scene step at the start of the next frame, requests of
// one frame in order of priority (higher first), then of request.
//
// A replacing load destroys every object of every loaded scene (except objects marked to survive
// scene changes) and the scenes themselves, then builds the new scene and makes it active. An
// adding load builds the scene next to the others and leaves the active scene alone (unless
// there is none). Unload destroys the scene's objects and removes it. Failures (unknown scene,
// a factory that throws, unloading a scene that is not loaded) fail the operation with an error
// text and a console error; a factory's half-built objects are destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/pending_operation.h"
#include "platform/engine/scene.h"

namespace engine {

class SceneObject;

enum class SceneLoad { Replace, Add };

class SceneManager {
 public:
  using Factory = std::function<void(Scene&)>;

  SceneManager() = delete;

  // Registers (or replaces) the factory of a scene name.
  static void Register(std::string name, Factory factory);
  static bool IsRegistered(std::string_view name);

  static std::shared_ptr<PendingOperation> LoadScene(std::string name, SceneLoad mode = SceneLoad::Replace,
                                                   int priority = 0);
  // Unloads the first loaded scene of that name.
  static std::shared_ptr<PendingOperation> UnloadScene(std::string name, int priority = 0);

  // The scene new objects go into outside scene factories; null before any object or scene.
  static Scene* GetActiveScene();
  // False (and nothing changes) for a scene that is not loaded.
  static bool SetActiveScene(Scene* scene);
  // The first loaded scene of that name, or null.
  static Scene* GetSceneByName(std::string_view name);
  // Loaded scenes in load order; the survivors' scene is not among them.
  static std::vector<Scene*> LoadedScenes();
  static std::size_t SceneCount();
  // The first object active in the hierarchy with this name, searched depth-first through the
  // loaded scenes in load order and then the objects that survive scene changes; null if none.
  static SceneObject* FindActiveObject(std::string_view name);
};

}  // namespace engine
