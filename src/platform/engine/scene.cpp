/*
 * Lists the objects behind the scene's root transforms, as a new vector in root order.
 */
#include "platform/engine/scene.h"

#include "platform/engine/transform.h"

namespace engine {

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->GetSceneObject());
  return out;
}

}  // namespace engine
