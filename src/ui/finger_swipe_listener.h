// FingerSwipeListener: the process-wide swipe listener. While enabled it keeps a swipe
// recogniser registered with the gesture service and reports every finished swipe to its
// subscribers with the number of touches and the direction (left 0, right 1, down 2, up 3,
// any 4).
#pragma once

#include <memory>

#include "app/singleton_behaviour.h"
#include "core/event.h"
#include "platform/engine/ui/swipe_gesture.h"

namespace Halvern {

class FingerSwipeListener : public SingletonBehaviour<FingerSwipeListener> {
  ENGINE_OBJECT_TYPE(FingerSwipeListener, engine::Component, "Halvern.FingerSwipeListener")

 public:
  int MinimumNumberOfTouchesToTrack = 1;
  int MaximumNumberOfTouchesToTrack = 4;
  float SwipeThresholdSeconds = 0;
  engine::SwipeEndMode EndMode = engine::SwipeEndMode::EndImmediately;
  core::Event<int, int> Callback;

  // Drops every subscriber (restart clean-up).
  void Reset() { Callback.Clear(); }
  const std::shared_ptr<engine::SwipeGesture>& Gesture() const { return swipeGesture_; }

 protected:
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<engine::SwipeGesture> swipeGesture_;
};

}  // namespace Halvern
