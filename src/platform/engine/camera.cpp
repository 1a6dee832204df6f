/*
 * Converts points between world units and screen pixels. ToScreen and ToWorld are inverses built
 * on the same scale and the same centre, so a change to one needs the matching change in the
 * other.
 */
#include "platform/engine/camera.h"

#include <stdexcept>

#include "platform/engine/transform.h"
#include "platform/engine/ui/screen.h"

namespace engine {

namespace {

// World units per pixel; the same on both axes since the width follows the screen's aspect.
float UnitsPerPixel(float halfHeight) {
  // Written as a negation so that NaN is rejected too.
  if (!(halfHeight > 0)) throw std::invalid_argument("Camera.halfHeight must be above 0");
  // With halfHeight 5 and a screen 1000 pixels high, a pixel covers 0.01 units.
  return 2 * halfHeight / static_cast<float>(Screen::Height());
}

}  // namespace

Vector3 Camera::ToScreen(Vector3 world) const {
  const float scale = UnitsPerPixel(halfHeight);
  const Vector3 centre = GetTransform().Position();
  return {(world.x - centre.x) / scale + static_cast<float>(Screen::Width()) / 2,
          (world.y - centre.y) / scale + static_cast<float>(Screen::Height()) / 2, world.z - centre.z};
}

Vector3 Camera::ToWorld(Vector3 screen) const {
  const float scale = UnitsPerPixel(halfHeight);
  const Vector3 centre = GetTransform().Position();
  return {(screen.x - static_cast<float>(Screen::Width()) / 2) * scale + centre.x,
          (screen.y - static_cast<float>(Screen::Height()) / 2) * scale + centre.y, screen.z + centre.z};
}

}  // namespace engine
