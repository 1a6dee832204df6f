// ScrollToChild: scrolls a scroll view so that a child sits in the middle of its frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/bounds.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"

namespace Halvern {

class ScrollToChild : public engine::Component {
  ENGINE_OBJECT_TYPE(ScrollToChild, engine::Component, "Halvern.ScrollToChild")

 public:
  engine::Ref<engine::ScrollRect> ScrollRect;
  bool Horizontal = false;

  engine::RectTransform* Child() const { return child_.Get(); }
  // Scrolls to the child at once.
  void SetChild(engine::RectTransform* child);

  // Moves the normalised position on the axis so the child's centre meets the frame's centre,
  // clamped to [0, 1]; content no larger than the frame leaves it as it is.
  static void ScrollToCenter(engine::ScrollRect& scrollRect, const engine::RectTransform& child, bool horizontal);
  // The bounding box of source's corners in target's local space.
  static engine::Bounds TransformBoundsTo(const engine::RectTransform& source, const engine::Component& target);

 private:
  engine::Ref<engine::RectTransform> child_;
};

}  // namespace Halvern
