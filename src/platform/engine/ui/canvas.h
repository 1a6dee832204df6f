// Canvas: the root of an interface; its `camera` places the interface in the world, so
// world positions can be carried onto it.
#pragma once

#include <string_view>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace engine {

class Canvas final : public Component {
  ENGINE_OBJECT_TYPE(Canvas, Component, "Engine.Canvas")

 public:
  Ref<Camera> camera;

  // The canvas of the first scene object with this name in the loaded scenes (searched root by
  // root, depth first); null when there is no such object or it has no canvas.
  static Canvas* OfObjectNamed(std::string_view name);
};

}  // namespace engine
