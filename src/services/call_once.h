// One-use script callbacks: taken out of their field before the call, so the field is clear
// even when the call raises, and the call may set a new callback.
#pragma once

#include <utility>

namespace Halvern {

template <typename F, typename... Args>
void CallOnce(F& callback, Args&&... args) {
  if (!callback) return;
  F taken = std::move(callback);
  callback = nullptr;
  taken(std::forward<Args>(args)...);
}

}  // namespace Halvern
