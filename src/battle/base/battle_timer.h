// Hierarchical timing wheel in battle ticks: a near wheel of 256 lists for the next ticks and four
// coarser wheels of 64 lists, so that adding a timer and advancing the clock cost constant work
// however many timers are pending. The clock advances only when the owner calls Update.
//
// Level i holds timers whose expiry shares with the current tick every bit from 8 + 6(i + 1)
// upwards, in the list chosen by bits 8 + 6i .. 8 + 6i + 5 of the expiry; when the low bits of
// the clock roll over, the matching list of the first level with a non-zero digit is spread out
// again against the new tick.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "battle/base/timer_node.h"

class BattleTimer {
 public:
  using TimerList = std::vector<std::shared_ptr<TimerNode>>;

  static constexpr std::int32_t TimeNearShift = 8;
  static constexpr std::int32_t TimeNearNum = 1 << TimeNearShift;
  static constexpr std::int32_t TimeNearMask = TimeNearNum - 1;
  static constexpr std::int32_t TimeLevelShift = 6;
  static constexpr std::int32_t TimeLevelNum = 1 << TimeLevelShift;
  static constexpr std::int32_t TimeLevelMask = TimeLevelNum - 1;
  static constexpr std::int32_t LevelCount = 4;

  // Whole ticks for a duration in seconds: seconds / FrameLen in single precision, truncated
  // toward zero; negative and NaN give 0, too large gives the largest tick count.
  static std::uint32_t SecondsToTicks(float seconds);

  // Fires on the next Update (a timer of one tick).
  std::shared_ptr<TimerNode> NextFrame(OnTimeOut callback);
  // Fires after SecondsToTicks(time) ticks, at least one.
  std::shared_ptr<TimerNode> TimeOut(float time, OnTimeOutWithArgs callback, TimerUserData userData);
  std::shared_ptr<TimerNode> TimeOut(float time, OnTimeOut callback);

  // Cancels the timer: clears its callbacks and user data. The node stays in its list until its
  // tick comes and is then passed over. Null, fired and cancelled nodes are harmless.
  void RemoveTimer(const std::shared_ptr<TimerNode>& timerNode);

  // Advances the clock by one tick and fires what is due. If callbacks throw, every other timer
  // due in this Update still fires and the clock still advances; then the first error is
  // rethrown (later ones are logged).
  void Update();

  std::uint32_t Index() const { return index; }

  // Read-only views of the wheel, for diagnostics and tests.
  const TimerList& NearList(std::size_t slot) const { return nearTimerNodes.at(slot); }
  const TimerList& LevelList(std::size_t level, std::size_t slot) const {
    return levelTimerNodes.at(level).at(slot);
  }

 private:
  std::shared_ptr<TimerNode> AddTimer(std::uint32_t ticks, OnTimeOutWithArgs callback,
                                      TimerUserData userData);
  std::shared_ptr<TimerNode> AddTimer(std::uint32_t ticks, OnTimeOut callback);
  std::shared_ptr<TimerNode> NewNode(std::uint32_t ticks);
  void AddTimerNode(std::shared_ptr<TimerNode> node);
  void TimerExecute(std::exception_ptr& firstError);
  void ReAddAll(TimerList& list);

  std::array<TimerList, TimeNearNum> nearTimerNodes;
  std::array<std::array<TimerList, TimeLevelNum>, LevelCount> levelTimerNodes;
  std::uint32_t index = 0;
};
