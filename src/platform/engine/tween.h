// Tweens: values that change smoothly over time. A tween runs as a routine of its owner (a
// component or another routine host), so it stops with its owner: when the owner's object is
// deactivated or destroyed, a tween on it is killed where it stands. Each rendered frame the
// tween advances by the frame time (game time, or real time with SetIgnoreTimeScale), eases
// its progress and hands the value to its setter; at the end the setter gets exactly the end
// value and OnComplete callbacks run.
//
//   auto fade = Tweens::Fade(*sprite, 0.0f, 0.5f);   // to transparent in half a second
//   fade->SetEase(Ease::OutQuad).OnComplete([] { ... });
//
// The start value is applied inside the call that creates the tween; a tween whose duration is
// 0 (or less) completes inside that call as well. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/routine.h"

namespace engine {

class RoutineHost;
class SpriteRenderer;

enum class Ease {
  Linear = 0, InQuad = 1, OutQuad = 2, InOutQuad = 3, InSine = 4, OutSine = 5, InOutSine = 6,
  InExpo = 7,  // 2^(10 (t - 1)): barely moves at first, then fast
};

// The eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every ease.
float EaseValue(Ease ease, float t);

class Tween {
 public:
  using Setter = std::function<void(float progress)>;

  // Use Tweens to create one.
  Tween(Setter apply, float duration);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetIgnoreTimeScale(bool ignore);
  // Called once when the tween reaches its end (not when it is killed without completing).
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween. With complete, the setter first gets the end value and OnComplete runs.
  void Kill(bool complete = false);

  bool IsPlaying() const { return !finished_; }
  bool IsComplete() const { return completed_; }
  float Duration() const { return duration_; }
  // Seconds advanced so far, the delay included.
  float Elapsed() const { return elapsed_; }

 private:
  friend class Tweens;
  static Routine Run(std::shared_ptr<Tween> tween);
  // Advances by dt; true when the tween has finished.
  bool Advance(float dt);
  void Complete();

  Setter apply_;
  std::vector<std::function<void()>> onComplete_;
  float duration_;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::Linear;
  bool ignoreTimeScale_ = false;
  bool finished_ = false;
  bool completed_ = false;
};

class Tweens {
 public:
  Tweens() = delete;

  // A float from `from` to `to`, handed to onValue every frame, run by owner. Throws
  // std::invalid_argument for a non-finite duration or an empty onValue. When the owner cannot
  // run routines (its object is inactive) the tween is returned already killed, nothing
  // applied, and the console says why.
  static std::shared_ptr<Tween> Value(RoutineHost& owner, float from, float to, float duration,
                                      std::function<void(float)> onValue);
  // The sprite's alpha from its current value to endAlpha, run by the sprite itself.
  static std::shared_ptr<Tween> Fade(SpriteRenderer& sprite, float endAlpha, float duration);
  // The sprite's whole colour from its current value to endColor.
  static std::shared_ptr<Tween> ColorTo(SpriteRenderer& sprite, Color endColor, float duration);

 private:
  static std::shared_ptr<Tween> Start(RoutineHost& owner, Tween::Setter apply, float duration);
};

}  // namespace engine
