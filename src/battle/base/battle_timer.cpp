#include "battle/base/battle_timer.h"

#include <utility>

#include "battle/base/battle_define.h"
#include "battle/base/battle_log.h"
#include "core/saturate.h"

namespace {

constexpr auto kLevels = static_cast<std::size_t>(BattleTimer::LevelCount);

// Bit where the slot index of a level starts.
constexpr std::uint32_t LevelShift(std::size_t level) {
  return static_cast<std::uint32_t>(BattleTimer::TimeNearShift + BattleTimer::TimeLevelShift * static_cast<int>(level));
}

// Level i keeps the expiries that agree with the clock above bit LevelTopShift(i).
constexpr std::uint32_t LevelTopShift(std::size_t level) {
  return LevelShift(level + 1);
}

// The nodes of a list are scattered over the heap and mostly out of cache by the time the list
// is walked; the walks ask for the node a few entries ahead. Always inlined: a function holding
// only prefetches counts as pure, and calls to it would be optimised away.
[[gnu::always_inline]] inline void PrefetchAhead(const BattleTimer::TimerList& list, std::size_t i) {
  constexpr std::size_t kAhead = 8;
  if (i + kAhead >= list.size()) return;
  const char* node = reinterpret_cast<const char*>(list[i + kAhead].get());
  __builtin_prefetch(node);
  __builtin_prefetch(node + 64);
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

std::uint32_t BattleTimer::SecondsToTicks(float seconds) {
  const float ticks = seconds / BattleDefine::FrameLen;
  return core::SaturatingCast<std::uint32_t>(ticks);
}

std::shared_ptr<TimerNode> BattleTimer::NextFrame(OnTimeOut callback) {
  return AddTimer(1, std::move(callback));
}

std::shared_ptr<TimerNode> BattleTimer::TimeOut(float time, OnTimeOutWithArgs callback,
                                                TimerUserData userData) {
  return AddTimer(SecondsToTicks(time), std::move(callback), std::move(userData));
}

std::shared_ptr<TimerNode> BattleTimer::TimeOut(float time, OnTimeOut callback) {
  return AddTimer(SecondsToTicks(time), std::move(callback));
}

void BattleTimer::RemoveTimer(const std::shared_ptr<TimerNode>& timerNode) {
  if (!timerNode) return;
  timerNode->Callback = nullptr;
  timerNode->CallbackWithArgs = nullptr;
  timerNode->UserData.clear();
}

std::shared_ptr<TimerNode> BattleTimer::NewNode(std::uint32_t ticks) {
  auto node = std::make_shared<TimerNode>();
  node->ExpireTick = index + (ticks == 0 ? 1u : ticks);
  return node;
}

std::shared_ptr<TimerNode> BattleTimer::AddTimer(std::uint32_t ticks, OnTimeOutWithArgs callback,
                                                 TimerUserData userData) {
  auto node = NewNode(ticks);
  node->CallbackWithArgs = std::move(callback);
  node->UserData = std::move(userData);
  AddTimerNode(node);
  return node;
}

std::shared_ptr<TimerNode> BattleTimer::AddTimer(std::uint32_t ticks, OnTimeOut callback) {
  auto node = NewNode(ticks);
  node->Callback = std::move(callback);
  AddTimerNode(node);
  return node;
}

void BattleTimer::AddTimerNode(std::shared_ptr<TimerNode> node) {
  if (!node->HasCallback()) return;
  const std::uint32_t e = node->ExpireTick;
  const std::uint32_t c = index;
  if ((e | TimeNearMask) == (c | TimeNearMask)) {
    nearTimerNodes[e & TimeNearMask].push_back(std::move(node));
    return;
  }
  for (std::size_t level = 0; level + 1 < kLevels; ++level) {
    const std::uint32_t mask = (1u << LevelTopShift(level)) - 1;
    if ((e | mask) == (c | mask)) {
      levelTimerNodes[level][(e >> LevelShift(level)) & TimeLevelMask].push_back(std::move(node));
      return;
    }
  }
  levelTimerNodes[kLevels - 1][(e >> LevelShift(kLevels - 1)) & TimeLevelMask].push_back(std::move(node));
}

void BattleTimer::TimerExecute(std::exception_ptr& firstError) {
  TimerList& slot = nearTimerNodes[index & TimeNearMask];
  if (slot.empty()) return;
  // Detach the list first: callbacks may add and cancel timers freely, and a new timer can never
  // land in the list being fired.
  TimerList fired;
  fired.swap(slot);
  for (std::size_t i = 0; i < fired.size(); ++i) {
    PrefetchAhead(fired, i);
    auto& node = fired[i];
    // A node fires once. Its callback is moved out before the call, so that a callback that
    // cancels its own node does not destroy itself while running.
    try {
      if (node->Callback) {
        OnTimeOut callback = std::move(node->Callback);
        node->Callback = nullptr;
        node->CallbackWithArgs = nullptr;
        node->UserData.clear();
        callback();
      } else if (node->CallbackWithArgs) {
        OnTimeOutWithArgs callback = std::move(node->CallbackWithArgs);
        TimerUserData userData = std::move(node->UserData);
        node->CallbackWithArgs = nullptr;
        node->UserData.clear();
        callback(userData);
      }
    } catch (...) {
      if (!firstError) {
        firstError = std::current_exception();
      } else {
        BattleLog::LogError("timer callback error:", ErrorText(std::current_exception()));
      }
    }
    // Release the fired node now rather than with the whole list: the next callback's new timer
    // then reuses memory that is still in cache.
    node.reset();
  }
  // Hand the storage back to the slot so that a busy slot does not reallocate every lap.
  if (slot.empty()) {
    fired.clear();
    slot.swap(fired);
  }
}

void BattleTimer::ReAddAll(TimerList& list) {
  TimerList nodes;
  nodes.swap(list);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    PrefetchAhead(nodes, i);
    AddTimerNode(std::move(nodes[i]));
  }
  nodes.clear();
  if (list.empty()) list.swap(nodes);
}

void BattleTimer::Update() {
  std::exception_ptr firstError;
  TimerExecute(firstError);

  ++index;
  if ((index & TimeNearMask) == 0) {
    std::uint32_t t = index >> TimeNearShift;
    for (std::size_t level = 0; level < kLevels; ++level) {
      if ((t & TimeLevelMask) != 0) {
        ReAddAll(levelTimerNodes[level][t & TimeLevelMask]);
        break;
      }
      t >>= TimeLevelShift;
    }
  }

  TimerExecute(firstError);
  if (firstError) std::rethrow_exception(firstError);
}
