// Puts an object and everything below it on one render layer.
#pragma once

namespace engine {

class SceneObject;

void SetLayerInTree(SceneObject& object, int layer);

}  // namespace engine
