/*
 * Centres a child in a scroll view by shifting the view's normalised position. Child, content and
 * frame are all measured in the frame's local space, so their sizes and centres can be compared
 * directly.
 */
#include "ui/scroll_to_child.h"

#include <algorithm>

#include "platform/engine/scene_object.h"

namespace Halvern {

void ScrollToChild::SetChild(engine::RectTransform* child) {
  child_ = child;
  if (child != nullptr && ScrollRect) ScrollToCenter(*ScrollRect, *child, Horizontal);
}

engine::Bounds ScrollToChild::TransformBoundsTo(const engine::RectTransform& source, const engine::Component& target) {
  return source.BoundsIn(target);
}

void ScrollToChild::ScrollToCenter(engine::ScrollRect& scrollRect, const engine::RectTransform& child, bool horizontal) {
  const engine::RectTransform* frame = scrollRect.viewport.Get();
  // Without a viewport, the scroll view's own rectangle serves as the frame.
  if (frame == nullptr) frame = scrollRect.GetSceneObject()->GetComponent<engine::RectTransform>();
  if (frame == nullptr) return;
  const auto axis = [horizontal](engine::Vector3 v) { return horizontal ? v.x : v.y; };
  const engine::Bounds childBox = TransformBoundsTo(child, *frame);
  const engine::Vector2 frameCentre2 = frame->LocalMin() + frame->size * 0.5f;
  const float frameCentre = horizontal ? frameCentre2.x : frameCentre2.y;
  const float frameSize = horizontal ? frame->size.x : frame->size.y;
  const float contentSize = scrollRect.content ? axis(TransformBoundsTo(*scrollRect.content, *frame).size) : 0.0f;
  const float room = contentSize - frameSize;
  // Missing content counts as size 0 and ends here too, and the test guards the division below.
  if (!(room > 0)) return;
  // With a frame of 400 and content of 1000, room is 600. A child centred 150 above the frame's
  // centre gives d = -0.25, so a vertical position of 0.2 becomes 0.45.
  const float d = (frameCentre - axis(childBox.center)) / room;
  if (horizontal) {
    scrollRect.SetHorizontalNormalizedPosition(std::clamp(scrollRect.HorizontalNormalizedPosition() - d, 0.0f, 1.0f));
  } else {
    scrollRect.SetVerticalNormalizedPosition(std::clamp(scrollRect.VerticalNormalizedPosition() - d, 0.0f, 1.0f));
  }
}

}  // namespace Halvern
