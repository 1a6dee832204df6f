/*
 * Queues scene loads and unloads by name and carries them out later in one batch. LoadScene and
 * UnloadScene only append a request to the world and hand back its operation;
 * World::ProcessSceneRequests then takes the whole queue, sorts it, and completes or fails each
 * operation in turn. The registered factories, scene list and active scene live in the world, so
 * the lookups here read the same state that the batch changes.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "platform/engine/console.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// The queued request and the caller share one operation, so the result set by ProcessSceneRequests
// shows up in the object the caller holds.
std::shared_ptr<PendingOperation> Queue(detail::SceneRequest::Kind kind, SceneLoad mode, std::string name,
                                      int priority, std::string description) {
  auto op = std::make_shared<PendingOperation>(std::move(description));
  op->SetPriority(priority);
  detail::World::Get().sceneRequests.push_back({kind, mode, std::move(name), op});
  return op;
}

void FailRequest(PendingOperation& op, const std::string& error) {
  ConsoleWrite(ConsoleType::Error, error);
  op.Fail(error);
}

}  // namespace

void SceneManager::Register(std::string name, Factory factory) {
  detail::World::Get().factories[std::move(name)] = std::move(factory);
}

bool SceneManager::IsRegistered(std::string_view name) {
  auto& factories = detail::World::Get().factories;
  return factories.find(name) != factories.end();
}

std::shared_ptr<PendingOperation> SceneManager::LoadScene(std::string name, SceneLoad mode, int priority) {
  // Built first because name is moved into the request by the next statement.
  std::string description = "load scene " + name;
  return Queue(detail::SceneRequest::Kind::Load, mode, std::move(name), priority, std::move(description));
}

std::shared_ptr<PendingOperation> SceneManager::UnloadScene(std::string name, int priority) {
  std::string description = "unload scene " + name;
  // The mode is only a filler here: ProcessSceneRequests reads it for loads alone.
  return Queue(detail::SceneRequest::Kind::Unload, SceneLoad::Add, std::move(name), priority,
               std::move(description));
}

Scene* SceneManager::GetActiveScene() { return detail::World::Get().activeScene; }

bool SceneManager::SetActiveScene(Scene* scene) {
  auto& world = detail::World::Get();
  for (auto& s : world.scenes) {
    if (s.get() == scene) {
      world.activeScene = scene;
      return true;
    }
  }
  return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : detail::World::Get().scenes) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& s : detail::World::Get().scenes) out.push_back(s.get());
  return out;
}

std::size_t SceneManager::SceneCount() { return detail::World::Get().scenes.size(); }

SceneObject* SceneManager::FindActiveObject(std::string_view name) {
  // A std::function lets the lambda call itself. An inactive object ends the search of its whole
  // branch, so names are compared only where the object and its ancestors are active.
  const std::function<SceneObject*(SceneObject&)> search = [&](SceneObject& object) -> SceneObject* {
    if (!object.ActiveInTree()) return nullptr;
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      if (SceneObject* found = search(*object.GetChild(i))) return found;
    }
    return nullptr;
  };
  detail::World& world = detail::World::Get();
  std::vector<Scene*> scenes = LoadedScenes();
  scenes.push_back(&world.Survivors());
  for (Scene* scene : scenes) {
    for (SceneObject* root : scene->RootObjects()) {
      if (SceneObject* found = search(*root)) return found;
    }
  }
  return nullptr;
}

namespace detail {

void World::ProcessSceneRequests() {
  if (sceneRequests.empty()) return;
  // Requests made while these run (completion callbacks, OnCreate hooks) wait for the next frame.
  auto requests = std::move(sceneRequests);
  sceneRequests.clear();
  // The sort must be stable to keep request order among equals: priorities 0, 5, 0 run as the 5,
  // then the first 0, then the second.
  std::stable_sort(requests.begin(), requests.end(), [](const SceneRequest& a, const SceneRequest& b) {
    return a.operation->Priority() > b.operation->Priority();
  });

  auto destroyScene = [this](Scene& scene) {
    // The roots are copied into Refs because destroying one can run hooks that destroy another or
    // change roots_; a Ref to a destroyed object reads null and is skipped.
    std::vector<Ref<SceneObject>> roots(scene.roots_.size());
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) roots[i] = scene.roots_[i]->GetSceneObject();
    for (auto& root : roots) {
      if (SceneObject* r = root.Get()) DestroyObjectNow(*r);
    }
  };

  for (SceneRequest& request : requests) {
    PendingOperation& op = *request.operation;
    if (request.kind == SceneRequest::Kind::Unload) {
      // The name is resolved when the request runs, not when it was queued. A load of A followed
      // by an unload of A at equal priority finds the new scene, while an unload of higher
      // priority runs before that load.
      Scene* scene = SceneManager::GetSceneByName(request.name);
      if (scene == nullptr) {
        FailRequest(op, "Scene '" + request.name + "' cannot be unloaded: it is not loaded");
        continue;
      }
      destroyScene(*scene);
      RemoveScene(*scene);
      CompactUpdateList();
      op.Complete();
      continue;
    }

    auto it = factories.find(request.name);
    if (it == factories.end()) {
      FailRequest(op, "Scene '" + request.name + "' cannot be loaded: no scene of that name is registered");
      continue;
    }
    SceneManager::Factory factory = it->second;  // the factory may re-register its own name
    // Taken before AddScene, so that a replacing load does not destroy the scene it is about to
    // fill.
    std::vector<Scene*> previous = SceneManager::LoadedScenes();
    Scene& scene = AddScene(request.name);
    scene.loaded_ = false;
    // Objects created from here on (OnDestroyed hooks of the old scenes, the factory) belong to
    // the new scene.
    buildingScene = &scene;
    if (request.mode == SceneLoad::Replace) {
      for (Scene* old : previous) {
        destroyScene(*old);
        RemoveScene(*old);
      }
    }
    std::string error;
    try {
      factory(scene);
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "unknown exception";
    }
    buildingScene = nullptr;
    // A failed factory undoes the new scene only; scenes a replacing load has already removed stay
    // gone.
    if (!error.empty()) {
      destroyScene(scene);
      RemoveScene(scene);
      CompactUpdateList();
      FailRequest(op, "Scene '" + request.name + "' failed to load: " + error);
      continue;
    }
    scene.loaded_ = true;
    if (request.mode == SceneLoad::Replace || activeScene == nullptr) activeScene = &scene;
    CompactUpdateList();
    op.Complete();
  }
}

}  // namespace detail
}  // namespace engine
