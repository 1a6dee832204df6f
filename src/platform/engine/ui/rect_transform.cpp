/*
 * Works on the rectangle in its own local space and lets the Transform carry points to and from
 * the world, so the containment test stays a plain range check.
 */
#include "platform/engine/ui/rect_transform.h"

#include "platform/engine/transform.h"

namespace engine {

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 local = GetTransform().LocalPosition();
  return {local.x, local.y};
}

// z is read back and kept, so placing a control does not change its depth.
void RectTransform::SetAnchoredPosition(Vector2 position) {
  const Vector3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({position.x, position.y, local.z});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Vector2 lo = LocalMin();
  const Vector2 hi = lo + size;
  const Transform& t = GetTransform();
  return {t.LocalToWorldPoint({lo.x, lo.y, 0}), t.LocalToWorldPoint({lo.x, hi.y, 0}), t.LocalToWorldPoint({hi.x, hi.y, 0}),
          t.LocalToWorldPoint({hi.x, lo.y, 0})};
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
  const Transform& t = GetTransform();
  // The point borrows the transform's own z, so on an unrotated control depth plays no part.
  const Vector3 local = t.WorldToLocalPoint({point.x, point.y, t.Position().z});
  const Vector2 lo = LocalMin();
  const Vector2 hi = lo + size;
  return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

Bounds RectTransform::BoundsIn(const Component& space) const {
  const auto corners = GetWorldCorners();
  const Transform& target = space.GetTransform();
  // Seeded with the first corner at zero size; a default box would pull the target's origin in.
  Bounds bounds(target.WorldToLocalPoint(corners[0]), {});
  for (std::size_t i = 1; i < corners.size(); ++i) bounds.Encapsulate(target.WorldToLocalPoint(corners[i]));
  return bounds;
}

}  // namespace engine
