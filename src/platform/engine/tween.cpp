/*
 * Drives a value over time with a coroutine that the owner runs. Tweens::Start builds the tween
 * and starts Run, which advances once by 0 and then once per frame; Advance turns elapsed time
 * into eased progress for the setter. Fade, ColorTo and Value differ only in the setter they pass.
 * The finished_ flag is shared by Kill, Run and Complete and ends the loop, while completed_ marks
 * a tween that reached its end.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/engine/app.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine_host.h"
#include "platform/engine/sprite_renderer.h"

namespace engine {
namespace {

// Exactly `to` at the end, whatever the rounding of the sum.
float Lerp(float from, float to, float p) { return p >= 1 ? to : from + (to - from) * p; }

}  // namespace

float EaseValue(Ease ease, float t) {
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Two half-curves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
    // The formula gives 2^-10, not 0, at t = 0, so the start is pinned to 0.
    case Ease::InExpo: return t <= 0 ? 0.0f : std::exp2(10 * (t - 1));
  }
  return t;  // an ease number from scripts that names no ease
}

Tween::Tween(Setter apply, float duration) : apply_(std::move(apply)), duration_(duration) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Negative, infinite and NaN delays all become 0; an infinite one would keep the tween waiting
  // forever.
  delay_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (callback) onComplete_.push_back(std::move(callback));
  return *this;
}

void Tween::Kill(bool complete) {
  if (finished_) return;
  if (complete) {
    Complete();
  } else {
    finished_ = true;
  }
}

bool Tween::Advance(float dt) {
  if (finished_) return true;
  elapsed_ += dt;
  // Time left over from the delay counts towards the tween. With delay 1 and duration 2, elapsed
  // 1.5 gives progress 0.25, which OutQuad eases to 0.4375. During the delay the setter is not
  // called.
  const float active = elapsed_ - delay_;
  if (active < 0) return false;
  if (duration_ <= 0 || active >= duration_) {
    Complete();
    return true;
  }
  apply_(EaseValue(ease_, active / duration_));
  return false;
}

void Tween::Complete() {
  // Both flags are set before the setter and callbacks run, so a Kill from inside them returns at
  // once and cannot complete the tween twice.
  finished_ = true;
  completed_ = true;
  apply_(1);
  // Callbacks may start new tweens or kill this one again; run a snapshot.
  const auto callbacks = std::move(onComplete_);
  onComplete_.clear();
  for (const auto& callback : callbacks) callback();
}

Routine Tween::Run(std::shared_ptr<Tween> tween) {
  // Killing the owner's routines destroys this frame and with it the last running reference.
  struct KillOnStop {
    // A plain reference is enough: the coroutine frame keeps its own shared_ptr parameter, which
    // outlives this local guard.
    Tween& tween;
    ~KillOnStop() { tween.finished_ = true; }
  } guard{*tween};
  if (tween->Advance(0)) co_return;
  while (true) {
    co_await WaitFrame();
    if (tween->finished_) co_return;
    if (tween->Advance(tween->ignoreTimeScale_ ? App::RealDeltaTime() : App::DeltaTime())) co_return;
  }
}

std::shared_ptr<Tween> Tweens::Start(RoutineHost& owner, Tween::Setter apply, float duration) {
  if (!std::isfinite(duration)) throw std::invalid_argument("a tween needs a finite duration");
  auto tween = std::make_shared<Tween>(std::move(apply), duration);
  // The guard in Run exists only once its body has begun, so a routine that was refused must be
  // marked finished here. A tween that completed within the call is left as it is.
  if (!owner.StartRoutine(Tween::Run(tween)).IsRunning() && !tween->completed_) tween->finished_ = true;
  return tween;
}

std::shared_ptr<Tween> Tweens::Value(RoutineHost& owner, float from, float to, float duration,
                                     std::function<void(float)> onValue) {
  if (!onValue) throw std::invalid_argument("Tweens.Value needs a function for the value");
  return Start(owner, [from, to, onValue = std::move(onValue)](float p) { onValue(Lerp(from, to, p)); }, duration);
}

std::shared_ptr<Tween> Tweens::Fade(SpriteRenderer& sprite, float endAlpha, float duration) {
  const float from = sprite.Alpha();
  // The setter looks the sprite up through the Ref on each call and skips the write when Get()
  // gives null, as a kept tween can outlast the sprite.
  Ref<SpriteRenderer> target(&sprite);
  return Start(sprite, [target, from, endAlpha](float p) {
    if (SpriteRenderer* s = target.Get()) s->SetAlpha(Lerp(from, endAlpha, p));
  }, duration);
}

std::shared_ptr<Tween> Tweens::ColorTo(SpriteRenderer& sprite, Color endColor, float duration) {
  const Color from = sprite.color;
  Ref<SpriteRenderer> target(&sprite);
  return Start(sprite, [target, from, endColor](float p) {
    // At the end endColor itself is assigned, so no rounding from the blend remains.
    if (SpriteRenderer* s = target.Get()) s->color = p >= 1 ? endColor : Color::Lerp(from, endColor, p);
  }, duration);
}

}  // namespace engine
