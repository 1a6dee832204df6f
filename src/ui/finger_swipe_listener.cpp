/*
 * Feeds finished swipes from the gesture service to Callback. On the first frame it installs a
 * capture test that finds interactive controls under a touch; each enable then builds and adds a
 * fresh recogniser, and each disable removes it.
 */
#include "ui/finger_swipe_listener.h"

#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"

namespace Halvern {

namespace {

// Depth-first search below one object. An inactive object ends its whole branch, but a control
// that refuses input does not: its children are still tried. Drawing order plays no part.
bool ControlAt(const engine::SceneObject& object, engine::Vector2 point) {
  if (!object.ActiveInTree()) return false;
  const auto* control = object.GetComponent<engine::Selectable>();
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (control != nullptr && control->AcceptsInput() && rect != nullptr && rect->ContainsScreenPoint(point)) return true;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (ControlAt(*object.GetChild(i), point)) return true;
  }
  return false;
}

// A touch that starts on an interactive control belongs to that control.
bool AnyControlAt(engine::Vector2 point) {
  for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
    for (engine::SceneObject* root : scene->RootObjects()) {
      if (ControlAt(*root, point)) return true;
    }
  }
  return false;
}

}  // namespace

void FingerSwipeListener::OnFirstFrame() {
  engine::GestureService::SetKeepAcrossScenes(true);
  engine::GestureService::SetCaptureTest(AnyControlAt);
}

void FingerSwipeListener::OnEnabled() {
  // The public settings are copied here, so changing them while enabled does not affect the
  // running recogniser.
  swipeGesture_ = std::make_shared<engine::SwipeGesture>();
  swipeGesture_->DirectionThreshold = 0;
  swipeGesture_->MinimumNumberOfTouches = MinimumNumberOfTouchesToTrack;
  swipeGesture_->MaximumNumberOfTouches = MaximumNumberOfTouchesToTrack;
  swipeGesture_->ThresholdSeconds = SwipeThresholdSeconds;
  swipeGesture_->EndMode = EndMode;
  // The handler is stored inside the gesture itself; a shared pointer captured there would form a
  // cycle and keep the gesture alive for good.
  std::weak_ptr<engine::SwipeGesture> weak = swipeGesture_;
  swipeGesture_->StateUpdated.Add([this, weak](engine::GestureState state) {
    auto gesture = weak.lock();
    if (gesture && state == engine::GestureState::Ended) {
      Callback.Raise(gesture->TrackedTouchCount(), static_cast<int>(gesture->EndDirection()));
    }
  });
  engine::GestureService::Add(swipeGesture_);
}

void FingerSwipeListener::OnDisabled() {
  // The service needs the pointer to find the recogniser, so removal comes before the reset.
  engine::GestureService::Remove(swipeGesture_);
  swipeGesture_.reset();
}

}  // namespace Halvern
