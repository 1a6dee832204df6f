// The notification interfaces of the view-binding framework. Each generic interface extends a
// marker of the same name without a value type (the `<>` form), so a watcher can be asked what
// it reports without knowing the value type.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Halvern::MVVM {

template <typename T = void>
class INotifyModelChanged;
template <typename T = void>
class INotifyViewChanged;
template <typename F = void>
class INotifyUserAction;

template <>
class INotifyModelChanged<void> {
 public:
  virtual ~INotifyModelChanged() = default;
};

// The model value at the watcher's path is now `value`.
template <typename T>
class INotifyModelChanged : public INotifyModelChanged<> {
 public:
  virtual void OnModelChanged(T value) = 0;
};

template <>
class INotifyViewChanged<void> {
 public:
  virtual ~INotifyViewChanged() = default;
};

// Set by the script; called with the new value when the user changes the control.
template <typename T>
class INotifyViewChanged : public INotifyViewChanged<> {
 public:
  std::function<void(T)> OnViewChanged;
};

template <>
class INotifyUserAction<void> {
 public:
  virtual ~INotifyUserAction() = default;
};

// Set by the script; called when the user performs the control's action.
template <typename F>
class INotifyUserAction : public INotifyUserAction<> {
 public:
  F Callback;
};

// The strings of a script table's array part, in order (a model value of list watchers).
struct ModelStrings {
  std::vector<std::string> items;
};

}  // namespace Halvern::MVVM
