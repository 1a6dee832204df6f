// NumberDanceWatcher: counts a shown number towards each new model value in at most
// MaxFadeCount steps, FPS steps per second of real time, the last step landing on the value.
#pragma once

#include <cstdint>

#include "mvvm/component_watcher.h"
#include "platform/engine/ui/graphic.h"

namespace Halvern::MVVM {

class NumberDanceWatcher final : public ComponentWatcher<engine::Text>, public INotifyModelChanged<int> {
  ENGINE_OBJECT_TYPE(NumberDanceWatcher, ViewWatcher, "Halvern.MVVM.NumberDanceWatcher")

 public:
  std::int32_t FPS = 20;
  std::int32_t MaxFadeCount = 10;

  void OnModelChanged(int value) override;
  std::int32_t CurrentValue() const { return currValue_; }

 protected:
  void Update() override;

 private:
  void Show();

  bool initiate_ = true;
  std::int32_t targetValue_ = 0;
  std::int32_t currValue_ = 0;
  std::int32_t increment_ = 0;
  std::int32_t updateCount_ = 0;
  float updateTime_ = 0;
};

}  // namespace Halvern::MVVM
