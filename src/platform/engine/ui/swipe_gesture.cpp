/*
 * Keeps one shared registry of swipe recognisers and plays finished swipes into it. Swipe asks the
 * capture test first, then takes each recogniser that accepts the touch count and duration to
 * Ended, raises its event and puts it back to Possible. Reset drops the recognisers, the capture
 * test and the setting together.
 */
#include "platform/engine/ui/swipe_gesture.h"

#include <algorithm>

namespace engine {

namespace {
struct Service {
  std::vector<std::shared_ptr<SwipeGesture>> gestures;
  std::function<bool(Vector2)> capture;
  bool keep = false;
};
Service& State() {
  static Service service;
  return service;
}
}  // namespace

void GestureService::Add(const std::shared_ptr<SwipeGesture>& gesture) {
  auto& gestures = State().gestures;
  // Null and already registered gestures are ignored, so one swipe ends a recogniser at most once.
  if (gesture && std::find(gestures.begin(), gestures.end(), gesture) == gestures.end()) gestures.push_back(gesture);
}

void GestureService::Remove(const std::shared_ptr<SwipeGesture>& gesture) { std::erase(State().gestures, gesture); }

std::size_t GestureService::Count() { return State().gestures.size(); }
bool GestureService::KeepAcrossScenes() { return State().keep; }
void GestureService::SetKeepAcrossScenes(bool keep) { State().keep = keep; }
void GestureService::SetCaptureTest(std::function<bool(Vector2)> test) { State().capture = std::move(test); }

int GestureService::Swipe(int touches, SwipeDirection direction, float seconds, Vector2 start) {
  if (State().capture && State().capture(start)) return 0;
  int ended = 0;
  const auto snapshot = State().gestures;  // a handler may remove its gesture
  for (const auto& gesture : snapshot) {
    if (touches < gesture->MinimumNumberOfTouches || touches > gesture->MaximumNumberOfTouches) continue;
    if (gesture->ThresholdSeconds > 0 && seconds > gesture->ThresholdSeconds) continue;
    // Set before the event so that handlers can read them; touch count and direction stay readable
    // afterwards, while the state goes back to Possible.
    gesture->touches_ = touches;
    gesture->direction_ = direction;
    gesture->state_ = GestureState::Ended;
    ++ended;
    gesture->StateUpdated.Raise(GestureState::Ended);
    gesture->state_ = GestureState::Possible;
  }
  return ended;
}

void GestureService::Reset() { State() = Service{}; }

}  // namespace engine
