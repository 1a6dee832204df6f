// Touch gestures: swipe recognisers registered with the gesture service. The service stands in
// for a touch-tracking library: the input layer (or a test) reports a finished swipe with its
// touch count, direction, duration and start point, and every registered recogniser whose
// settings match ends with that direction. A touch that starts where the capture test says a
// control is (any selectable, as the game sets it) is left to that control.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/event.h"
#include "platform/engine/vector2.h"

namespace engine {

enum class SwipeDirection { Left = 0, Right = 1, Down = 2, Up = 3, Any = 4 };
enum class SwipeEndMode { EndImmediately = 0, EndContinuously = 1, EndWhenTouchEnds = 2 };
enum class GestureState { Possible = 0, Began = 1, Executing = 2, Ended = 3, Failed = 4 };

class SwipeGesture {
 public:
  float DirectionThreshold = 0;
  int MinimumNumberOfTouches = 1;
  int MaximumNumberOfTouches = 1;
  float ThresholdSeconds = 0;  // 0: no time limit
  SwipeEndMode EndMode = SwipeEndMode::EndImmediately;
  core::Event<GestureState> StateUpdated;

  GestureState State() const { return state_; }
  int TrackedTouchCount() const { return touches_; }
  SwipeDirection EndDirection() const { return direction_; }

 private:
  friend class GestureService;
  GestureState state_ = GestureState::Possible;
  int touches_ = 0;
  SwipeDirection direction_ = SwipeDirection::Any;
};

class GestureService {
 public:
  GestureService() = delete;
  static void Add(const std::shared_ptr<SwipeGesture>& gesture);
  static void Remove(const std::shared_ptr<SwipeGesture>& gesture);
  static std::size_t Count();
  // Whether gestures stay registered across scene unloads (kept as a setting; headless scenes
  // never drop them).
  static bool KeepAcrossScenes();
  static void SetKeepAcrossScenes(bool keep);
  // Returns true for a start point that a control takes.
  static void SetCaptureTest(std::function<bool(Vector2)> test);
  // A finished swipe; returns how many recognisers ended.
  static int Swipe(int touches, SwipeDirection direction, float seconds, Vector2 start = {});
  static void Reset();
};

}  // namespace engine
