// Calls a callback the first time a flag is seen clear, then sets the flag.
#pragma once

#include <functional>

namespace Halvern {

class RunOnce {
 public:
  RunOnce() = delete;

  // A missing callback still sets the flag. If the callback throws, the flag stays clear.
  static void Invoke(bool& onceFlag, const std::function<void()>& callback) {
    if (onceFlag) return;
    if (callback) callback();
    onceFlag = true;
  }
};

}  // namespace Halvern
