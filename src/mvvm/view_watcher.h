// ViewWatcher: the base of every watcher component. `Path` is the model path the collector
// wrote; `NotifyType` says what the watcher reports (view changes 1, user actions 2, both 3).
#pragma once

#include <cstdint>
#include <string>

#include "mvvm/notify.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vector2.h"

namespace Halvern::MVVM {

// The model-value forms a watcher takes, found once per watcher.
struct ModelSinks {
  INotifyModelChanged<bool>* boolean = nullptr;
  INotifyModelChanged<int>* integer = nullptr;
  INotifyModelChanged<float>* number = nullptr;
  INotifyModelChanged<std::string>* text = nullptr;
  INotifyModelChanged<engine::Color>* color = nullptr;
  INotifyModelChanged<engine::Vector2>* vector = nullptr;
  INotifyModelChanged<ModelStrings>* table = nullptr;
};

class ViewWatcher : public engine::Component {
  ENGINE_OBJECT_TYPE(ViewWatcher, engine::Component, "Halvern.MVVM.ViewWatcher")

 public:
  static constexpr std::int32_t kNotifyViewChanged = 1;
  static constexpr std::int32_t kNotifyUserAction = 2;

  std::string Path;

  std::int32_t NotifyType() const;
  const ModelSinks& Sinks() const;

 private:
  mutable ModelSinks sinks_;
  mutable bool sinksKnown_ = false;
};

}  // namespace Halvern::MVVM
