// RectTransform: the rectangle of an interface control, beside its object's Transform. The
// anchored position is the transform's local x and y (anchors at the parent's centre); the
// rectangle spans `size` around the pivot, in the transform's local space. The headless screen
// is the world's x-y plane, so screen points and world points coincide.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/ui/bounds.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

namespace engine {

class RectTransform : public Component {
  ENGINE_OBJECT_TYPE(RectTransform, Component, "Engine.RectTransform")

 public:
  Vector2 size{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  // Bottom-left, top-left, top-right, bottom-right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The local rectangle's lower-left corner.
  Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
  // Whether a screen point falls inside the rectangle (edges included).
  bool ContainsScreenPoint(Vector2 point) const;
  // The bounding box of this rectangle's corners in another transform's local space.
  Bounds BoundsIn(const Component& space) const;
};

}  // namespace engine
