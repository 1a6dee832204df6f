// One pending battle timer. The node is the timer's handle: keep it to cancel the timer with
// BattleTimer::RemoveTimer.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

// Loosely typed values handed unchanged to an OnTimeOutWithArgs callback, unpacked by position
// (std::any_cast<int>(userData[0]), ...).
using TimerUserData = std::vector<std::any>;

using OnTimeOut = std::function<void()>;
using OnTimeOutWithArgs = std::function<void(const TimerUserData& userData)>;

class TimerNode {
 public:
  std::uint32_t ExpireTick = 0;
  OnTimeOutWithArgs CallbackWithArgs;
  OnTimeOut Callback;
  TimerUserData UserData;

  // True while the node would do something when its tick comes.
  bool HasCallback() const { return Callback || CallbackWithArgs; }
};
