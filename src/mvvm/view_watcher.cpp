/*
 * Finds out by dynamic_cast which notification interfaces a watcher implements, as they are
 * separate bases that ViewWatcher does not know.
 */
#include "mvvm/view_watcher.h"

namespace Halvern::MVVM {

std::int32_t ViewWatcher::NotifyType() const {
  std::int32_t type = 0;
  if (dynamic_cast<const INotifyViewChanged<>*>(this) != nullptr) type += kNotifyViewChanged;
  if (dynamic_cast<const INotifyUserAction<>*>(this) != nullptr) type += kNotifyUserAction;
  return type;
}

const ModelSinks& ViewWatcher::Sinks() const {
  // Looked up on the first call and then kept. It must not be called from a constructor: the
  // derived interfaces would not be found yet, and the empty result would stay.
  if (!sinksKnown_) {
    auto* self = const_cast<ViewWatcher*>(this);
    sinks_.boolean = dynamic_cast<INotifyModelChanged<bool>*>(self);
    sinks_.integer = dynamic_cast<INotifyModelChanged<int>*>(self);
    sinks_.number = dynamic_cast<INotifyModelChanged<float>*>(self);
    sinks_.text = dynamic_cast<INotifyModelChanged<std::string>*>(self);
    sinks_.color = dynamic_cast<INotifyModelChanged<engine::Color>*>(self);
    sinks_.vector = dynamic_cast<INotifyModelChanged<engine::Vector2>*>(self);
    sinks_.table = dynamic_cast<INotifyModelChanged<ModelStrings>*>(self);
    sinksKnown_ = true;
  }
  return sinks_;
}

}  // namespace Halvern::MVVM
