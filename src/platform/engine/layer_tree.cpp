/*
 * Sets the object's own layer, then recurses into each child, replacing whatever layers the
 * descendants had.
 */
#include "platform/engine/layer_tree.h"

#include <cstddef>

#include "platform/engine/scene_object.h"

namespace engine {

void SetLayerInTree(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) SetLayerInTree(*object.GetChild(i), layer);
}

}  // namespace engine
