// ScrollRect: a scroll view. `content` moves inside `viewport` (its own rectangle when it has
// none); the normalised position is 0 at the left/bottom end and 1 at the right/top end.
#pragma once

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/vector2.h"

namespace engine {

class ScrollRect final : public Component {
  ENGINE_OBJECT_TYPE(ScrollRect, Component, "Engine.ScrollRect")

 public:
  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;

  Vector2 NormalizedPosition() const { return position_; }
  void SetNormalizedPosition(Vector2 position) { position_ = position; }
  float HorizontalNormalizedPosition() const { return position_.x; }
  void SetHorizontalNormalizedPosition(float x) { position_.x = x; }
  float VerticalNormalizedPosition() const { return position_.y; }
  void SetVerticalNormalizedPosition(float y) { position_.y = y; }

 private:
  Vector2 position_{0, 1};
};

}  // namespace engine
