// GraphicRaycaster: finds the graphics under a screen point among its object's subtree. A
// graphic is hit when it is active and enabled, takes pointer hits, its RectTransform holds the
// point, no canvas group between it and the raycaster blocks hits, and every raycast filter on
// its object accepts the point. Later objects in depth-first order are drawn on top, so they
// come first.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/vector2.h"

namespace engine {

class GraphicRaycaster final : public Component {
  ENGINE_OBJECT_TYPE(GraphicRaycaster, Component, "Engine.GraphicRaycaster")

 public:
  // Topmost first; empty when the raycaster is disabled.
  std::vector<Graphic*> Raycast(Vector2 screenPoint) const;
  // The topmost graphic hit, or null.
  Graphic* Hit(Vector2 screenPoint) const;
};

}  // namespace engine
