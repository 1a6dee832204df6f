/*
 * Binds the finger to one button or toggle at a time. SetTarget subscribes to the control, parents
 * Shadow to it and shows the finger; Update then copies Shadow's position to Finger each time it
 * runs. RemoveTarget undoes this, and removeListener_ holds the matching unsubscribe call in
 * between.
 */
#include "ui/guide_finger.h"

#include "app/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/selectable.h"

namespace Halvern {

GuideFinger::~GuideFinger() { Unsubscribe(); }

// Null means RemoveTarget. A target with neither control is logged and refused before anything
// changes, so the previous target stays in force.
void GuideFinger::SetTarget(engine::RectTransform* target) {
  if (target == nullptr) return RemoveTarget();
  engine::SceneObject* object = target->GetSceneObject();
  auto* button = object->GetComponent<engine::Button>();
  auto* toggle = button == nullptr ? object->GetComponent<engine::Toggle>() : nullptr;
  if (button == nullptr && toggle == nullptr) {
    Log::Error("GuideFinger target require Button/Toggle");
    return;
  }
  // A new target replaces the old one's subscription, never adds to it.
  Unsubscribe();
  engine::Ref<GuideFinger> self(this);
  if (button != nullptr) {
    const auto id = button->onClick.Add([self] {
      if (self) self->CountClick();
    });
    removeListener_ = [control = engine::Ref<engine::Button>(button), id] {
      if (control) control->onClick.Remove(id);
    };
  } else {
    // A toggle counts when it switches on, not off: on, off, on gives 2.
    const auto id = toggle->onValueChanged.Add([self](bool on) {
      if (on && self) self->CountClick();
    });
    removeListener_ = [control = engine::Ref<engine::Toggle>(toggle), id] {
      if (control) control->onValueChanged.Remove(id);
    };
  }
  targetRect_ = target;
  clickCount_ = 0;
  if (Shadow) {
    // Remembered once, because by the second target Shadow's parent may be the first target rather
    // than its home.
    if (!shadowParentKnown_) {
      originShadowParent_ = Shadow->Parent();
      shadowParentKnown_ = true;
    }
    Shadow->SetParent(&target->GetTransform(), false);
    Shadow->SetLocalPosition({});
    Shadow->SetLocalRotation(engine::Quaternion::Identity());
    Shadow->SetLocalScale(engine::Vector3::One());
  }
  ShowFinger(true);
}

void GuideFinger::RemoveTarget() {
  if (!targetRect_) return;
  targetRect_.Reset();
  clickCount_ = 0;
  Unsubscribe();
  if (Shadow) Shadow->SetParent(originShadowParent_.Get(), false);
  ShowFinger(false);
}

// True means the overlay takes the hit. Without a target it therefore blocks everywhere; inside
// the target's rectangle it steps aside and the control receives the touch.
bool GuideFinger::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Component*) {
  engine::RectTransform* target = targetRect_.Get();
  return target == nullptr || !target->ContainsScreenPoint(screenPoint);
}

void GuideFinger::Update() {
  if (targetRect_ && Finger && Shadow) Finger->SetPosition(Shadow->Position());
}

void GuideFinger::CountClick() {
  ++clickCount_;
  OnClickCountChanged.Raise(clickCount_);
}

void GuideFinger::Unsubscribe() {
  if (!removeListener_) return;
  // Moved out before the call, so a nested Unsubscribe finds nothing left to remove.
  auto remove = std::move(removeListener_);
  removeListener_ = nullptr;
  remove();
}

void GuideFinger::ShowFinger(bool show) {
  if (Finger) Finger->GetSceneObject()->SetActive(show);
}

}  // namespace Halvern
