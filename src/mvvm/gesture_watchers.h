// Watchers of pointer gestures on their own object's area (a PointerArea, added when missing).
#pragma once

#include <cstdint>
#include <functional>

#include "mvvm/view_watcher.h"

namespace Halvern::MVVM {

// Calls back repeatedly while the pointer is held down: after holdTime seconds, then every
// callbackFrequency seconds (unscaled time).
class LongPressWatcher final : public ViewWatcher, public INotifyUserAction<std::function<void()>> {
  ENGINE_OBJECT_TYPE(LongPressWatcher, ViewWatcher, "Halvern.MVVM.LongPressWatcher")

 public:
  float holdTime = 0.5f;
  float callbackFrequency = 0.1f;
  bool isDown = false;
  float lastTime = 0;
  float time = 0;

 protected:
  void OnCreate() override;
  void Update() override;
};

// Calls back when quick clicks (each within ClickTimeThrehold of the last) reach
// ClickCountThrehold; further quick clicks count on without calling again.
class MultiClickWatcher final : public ViewWatcher, public INotifyUserAction<std::function<void()>> {
  ENGINE_OBJECT_TYPE(MultiClickWatcher, ViewWatcher, "Halvern.MVVM.MultiClickWatcher")

 public:
  float ClickTimeThrehold = 0.5f;
  std::int32_t ClickCountThrehold = 2;
  float lastClickTime = 0;

  void OnClick(float clickTime);
  std::int32_t ClickCount() const { return clickCount_; }

 protected:
  void OnCreate() override;

 private:
  std::int32_t clickCount_ = 0;
};

}  // namespace Halvern::MVVM
