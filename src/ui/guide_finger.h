// GuideFinger: the tutorial finger on a full-screen overlay. It points at one target control
// (a button or a toggle), counts the clicks on it, follows it as it moves, and, as the
// overlay's pointer-hit filter, lets touches through only inside the target's rectangle.
#pragma once

#include <functional>

#include "core/event.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"

namespace Halvern {

class GuideFinger : public engine::Component, public engine::RaycastFilter {
  ENGINE_OBJECT_TYPE(GuideFinger, engine::Component, "Halvern.GuideFinger")

 public:
  ~GuideFinger() override;

  core::Event<int> OnClickCountChanged;
  engine::Ref<engine::Transform> Finger;
  engine::Ref<engine::Transform> Shadow;

  void SetTarget(engine::RectTransform* target);
  void RemoveTarget();
  bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Component* camera) override;

  engine::RectTransform* Target() const { return targetRect_.Get(); }
  int ClickCount() const { return clickCount_; }

 protected:
  void Update() override;

 private:
  void CountClick();
  void Unsubscribe();
  void ShowFinger(bool show);

  engine::Ref<engine::RectTransform> targetRect_;
  std::function<void()> removeListener_;
  int clickCount_ = 0;
  engine::Ref<engine::Transform> originShadowParent_;
  bool shadowParentKnown_ = false;
};

}  // namespace Halvern
