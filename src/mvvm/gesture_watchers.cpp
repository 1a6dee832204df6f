/*
 * Detects long presses and repeated clicks on the watcher's own scene object. Pointer events only
 * set the long-press state, and Update does the timing; clicks are counted as they arrive.
 */
#include "mvvm/gesture_watchers.h"

#include "platform/engine/app.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/ui/pointer_area.h"

namespace Halvern::MVVM {

namespace {

engine::PointerArea& AreaOf(engine::SceneObject& object) {
  auto* area = object.GetComponent<engine::PointerArea>();
  // An existing area is reused, so both gestures can share one object.
  return area != nullptr ? *area : *object.AddComponent<engine::PointerArea>();
}

}  // namespace

void LongPressWatcher::OnCreate() {
  engine::PointerArea& area = AreaOf(*GetSceneObject());
  engine::Ref<LongPressWatcher> self(this);
  area.onPointerDown.Add([self](float) {
    if (!self) return;
    self->isDown = true;
    self->time = 0;
    self->lastTime = engine::App::RealFrameTime();
  });
  const auto release = [self](float) {
    if (self) self->isDown = false;
  };
  area.onPointerUp.Add(release);
  area.onPointerExit.Add(release);
}

void LongPressWatcher::Update() {
  // With holdTime 0.5 and callbackFrequency 0.2, time starts to grow once more than 0.5 has
  // passed, so the first call comes after about 0.7.
  if (!isDown || engine::App::RealFrameTime() - lastTime <= holdTime) return;
  time += engine::App::RealDeltaTime();
  if (time <= callbackFrequency) return;
  time = 0;
  if (Callback) Callback();
}

void MultiClickWatcher::OnCreate() {
  AreaOf(*GetSceneObject()).onPointerClick.Add([self = engine::Ref<MultiClickWatcher>(this)](float clickTime) {
    if (self) self->OnClick(clickTime);
  });
}

void MultiClickWatcher::OnClick(float clickTime) {
  clickCount_ = clickTime - lastClickTime < ClickTimeThrehold ? clickCount_ + 1 : 1;
  lastClickTime = clickTime;
  // Equality gives one call per series: with a threshold of 2, a third quick click makes 3 and
  // does nothing.
  if (clickCount_ == ClickCountThrehold && Callback) Callback();
}

}  // namespace Halvern::MVVM
