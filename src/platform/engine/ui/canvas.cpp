/*
 * Finds a canvas by its object's name, walking each loaded scene's roots in pre-order.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"

namespace engine {

namespace {

SceneObject* FindNamedBelow(SceneObject& object, std::string_view name) {
  if (object.Name() == name) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (SceneObject* found = FindNamedBelow(*object.GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

Canvas* Canvas::OfObjectNamed(std::string_view name) {
  for (Scene* scene : SceneManager::LoadedScenes()) {
    for (SceneObject* root : scene->RootObjects()) {
      // The first name match ends the whole search, so an earlier namesake without a canvas gives
      // null even when a later one has a canvas.
      if (SceneObject* found = FindNamedBelow(*root, name)) return found->GetComponent<Canvas>();
    }
  }
  return nullptr;
}

}  // namespace engine
