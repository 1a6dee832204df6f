/*
 * Drives a tick-based timer wheel and checks when, and in what order, its callbacks run. A delay
 * in seconds becomes a tick count, and the node is put in the near wheel or, when further ahead,
 * in a slot of a coarser level. Each Update moves the index one tick, redistributes a coarse slot
 * when its turn comes, and then fires the nodes due. The tests look into the slots as well as at
 * the callbacks, so they depend on the wheel's layout.
 */
#include "battle/base/battle_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/console.h"

namespace {

void Advance(BattleTimer& timer, std::uint64_t ticks) {
  for (std::uint64_t i = 0; i < ticks; ++i) timer.Update();
}

// A second holds ten ticks and the fraction is cut, so 0.25 s is 2.5 ticks and gives 2. NaN and
// negative delays give 0. Delays too long for the counter stop at its maximum: 1e9 s would need
// 1e10 ticks.
TEST(BattleTimerTest, SecondsToTicksIsSinglePrecisionAndSaturates) {
  struct Case {
    float seconds;
    std::uint32_t ticks;
  };
  // Most of these give one tick less when divided in double precision.
  const Case cases[] = {
      {1.0f, 10},      {0.7f, 7},   {0.9f, 9},
      {2.3f, 23},      {12.7f, 127}, {3600.0f, 36000},
      {0.25f, 2},      {0.05f, 0},   {0.1f, 1},
      {0.0f, 0},       {-0.5f, 0},   {-1e9f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<std::uint32_t>::max()},
      {1e9f, std::numeric_limits<std::uint32_t>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BattleTimer::SecondsToTicks(c.seconds), c.ticks) << "seconds " << c.seconds;
  }
}

TEST(BattleTimerTest, ZeroTimeOutAndNextFrameFireOnTheNextUpdate) {
  BattleTimer timer;
  std::vector<std::string> fired;
  timer.TimeOut(0.0f, [&] { fired.push_back("timeout"); });
  timer.NextFrame([&] { fired.push_back("next"); });
  // A delay of 0.05 s converts to 0 ticks, yet the timer still waits for the next Update, so the
  // shortest real delay is one tick.
  timer.TimeOut(0.05f, [&](const TimerUserData&) { fired.push_back("args"); }, {});
  timer.Update();
  EXPECT_EQ(fired, (std::vector<std::string>{"timeout", "next", "args"}));
  EXPECT_EQ(timer.Index(), 1u);
}

TEST(BattleTimerTest, TimerOf300TicksMovesFromLevelZeroToTheNearWheel) {
  BattleTimer timer;
  int fired = 0;
  auto node = timer.TimeOut(30.0f, [&] { ++fired; });
  EXPECT_EQ(node->ExpireTick, 300u);
  // 300 ticks lie beyond the 256 slots of the near wheel, so the node waits in level 0 at slot 300
  // / 256 = 1.
  ASSERT_EQ(timer.LevelList(0, 1).size(), 1u);
  EXPECT_EQ(timer.LevelList(0, 1)[0], node);

  Advance(timer, 256);
  EXPECT_TRUE(timer.LevelList(0, 1).empty());
  // At tick 256 the node moves to near slot 300 % 256 = 44 and then fires 44 updates later.
  ASSERT_EQ(timer.NearList(44).size(), 1u);
  EXPECT_EQ(timer.NearList(44)[0], node);

  Advance(timer, 43);
  EXPECT_EQ(fired, 0);
  timer.Update();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer.Index(), 300u);
}

TEST(BattleTimerTest, TimerOfExactly256TicksFiresInTheUpdateThatShiftsIt) {
  BattleTimer timer;
  int fired = 0;
  timer.TimeOut(25.6f, [&] { ++fired; });
  ASSERT_EQ(timer.LevelList(0, 1).size(), 1u);
  Advance(timer, 255);
  EXPECT_EQ(fired, 0);
  // Tick 256 has near slot 0, the slot being fired in this same Update. Redistribution must
  // therefore come before firing, or the timer would miss its tick.
  timer.Update();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer.NearList(0).empty());
}

TEST(BattleTimerTest, TimerTwoToThe26TicksAheadIsHeldInLevelThreeAndFires) {
  constexpr std::uint32_t kTicks = 1u << 26;
  BattleTimer timer;
  int fired = 0;
  std::uint32_t firedAt = 0;
  // Floats near this value are 0.5 apart, and near 2^26 they are 8 apart, so the tick quotient
  // rounds to exactly 67108864.
  auto node = timer.TimeOut(6710886.5f, [&] {
    ++fired;
    firedAt = timer.Index();
  });
  ASSERT_EQ(node->ExpireTick, kTicks);
  ASSERT_EQ(timer.LevelList(3, 1).size(), 1u);
  EXPECT_EQ(timer.LevelList(3, 1)[0], node);

  Advance(timer, kTicks - 1);
  EXPECT_EQ(fired, 0);
  timer.Update();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedAt, kTicks);
}

TEST(BattleTimerTest, CancelledTimersNeverRunAndAreDroppedWhenRedistributed) {
  BattleTimer timer;
  std::vector<int> fired;
  auto cancelled = timer.TimeOut(30.0f, [&] { fired.push_back(1); });
  auto kept = timer.TimeOut(30.0f, [&](const TimerUserData& data) {
    fired.push_back(std::any_cast<int>(data.at(0)));
  }, {2});
  auto cancelledWithArgs = timer.TimeOut(30.0f, [&](const TimerUserData&) { fired.push_back(3); }, {3});
  timer.RemoveTimer(cancelled);
  timer.RemoveTimer(cancelledWithArgs);
  timer.RemoveTimer(nullptr);
  EXPECT_TRUE(cancelledWithArgs->UserData.empty());
  // Cancelling clears the user data at once but leaves the node in its slot. Only the move to the
  // near wheel drops it, which is why three nodes are still counted here.
  EXPECT_EQ(timer.LevelList(0, 1).size(), 3u);

  Advance(timer, 256);
  ASSERT_EQ(timer.NearList(44).size(), 1u);
  EXPECT_EQ(timer.NearList(44)[0], kept);

  Advance(timer, 100);
  EXPECT_EQ(fired, std::vector<int>{2});
  // Cancelling after firing is harmless.
  timer.RemoveTimer(kept);
  timer.RemoveTimer(cancelled);
}

TEST(BattleTimerTest, TimersDueInOneTickFireInTheOrderTheyWereSet) {
  BattleTimer timer;
  std::vector<int> order;
  // Five set at tick 0 and five at tick 100, all due at tick 300: the first five reach the near
  // list by redistribution, the rest were appended to the same level list after them.
  for (int i = 0; i < 5; ++i) timer.TimeOut(30.0f, [&order, i] { order.push_back(i); });
  Advance(timer, 100);
  for (int i = 5; i < 10; ++i) {
    // Set at tick 100 with 200 ticks to go, these also expire at tick 300 and share level 0, slot
    // 1 with the first five.
    timer.TimeOut(20.0f, [&order](const TimerUserData& data) {
      order.push_back(std::any_cast<int>(data[0]));
    }, {i});
  }
  Advance(timer, 200);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Near-wheel timers keep their order too.
  order.clear();
  for (int i = 0; i < 10; ++i) timer.NextFrame([&order, i] { order.push_back(i); });
  timer.Update();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(BattleTimerTest, CallbacksMayScheduleAndCancelDuringFiring) {
  BattleTimer timer;
  std::vector<std::string> fired;
  std::shared_ptr<TimerNode> victim;
  std::uint32_t chainedAt = 0;
  // The callback captures victim by reference because that node is created only after this one. By
  // the time it runs, victim points to a node later in the list being fired, and the cancellation
  // must still stop it.
  timer.NextFrame([&] {
    fired.push_back("first");
    timer.RemoveTimer(victim);
    // Counts from the new tick: one tick means the next Update, never the list being fired.
    timer.NextFrame([&] {
      fired.push_back("chained");
      chainedAt = timer.Index();
    });
  });
  victim = timer.NextFrame([&] { fired.push_back("victim"); });
  timer.NextFrame([&] {
    fired.push_back("self-cancel");
    // This cancels the victim a second time, which must do no harm.
    timer.RemoveTimer(victim);
  });
  timer.Update();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "self-cancel"}));
  timer.Update();
  EXPECT_EQ(fired.back(), "chained");
  EXPECT_EQ(chainedAt, 2u);
}

// Update finishes the tick before it reports: all six callbacks run, the first exception is
// rethrown to the caller, and the later one goes to the console instead.
TEST(BattleTimerTest, ThrowingCallbackDoesNotLoseTheOtherTimersOfItsTick) {
  engine::ConsoleCapture console;
  BattleTimer timer;
  std::vector<int> fired;
  for (int i = 0; i < 6; ++i) {
    timer.NextFrame([&fired, i] {
      fired.push_back(i);
      if (i == 1) throw std::runtime_error("first failure");
      if (i == 4) throw std::runtime_error("second failure");
    });
  }
  try {
    timer.Update();
    FAIL() << "the callback error must reach the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first failure");
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(timer.Index(), 1u);
  EXPECT_EQ(console.Count("second failure"), 1u);

  // The wheel is intact afterwards.
  int later = 0;
  timer.TimeOut(30.0f, [&] { ++later; });
  // The index is already 1, so the timer expires at tick 301, which is the last of these 300
  // updates.
  Advance(timer, 300);
  EXPECT_EQ(later, 1);
}

}  // namespace
