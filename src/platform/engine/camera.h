// Camera: an orthographic view along +z, centred on its object's position, filling the screen.
// `halfHeight` is half the visible height in world units; the width follows the screen's
// aspect. Rotation of the camera's object is not applied.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/vector3.h"

namespace engine {

class Camera final : public Component {
  ENGINE_OBJECT_TYPE(Camera, Component, "Engine.Camera")

 public:
  float halfHeight = 5;

  // Pixels from the screen's bottom-left corner; z is the distance in front of the camera.
  Vector3 ToScreen(Vector3 world) const;
  Vector3 ToWorld(Vector3 screen) const;
};

}  // namespace engine
