/*
 * Checks an event that calls its handlers in order of subscription, and above all what happens
 * when handlers change it during a raise. A raise works on the handlers present when it began:
 * later additions wait, and removed ones are skipped. Add returns an id, which is what Remove
 * takes. The handlers write to a local list or counter, so that order and number of calls can be
 * compared.
 */
#include "core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

TEST(EventTest, RaisesInSubscriptionOrderAndNothingWhenEmpty) {
  core::Event<int> event;
  event.Raise(1);
  Calls calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event(7);
  EXPECT_EQ(calls, (Calls{"a7", "b7", "c7"}));
  EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, HandlerRemovedDuringRaiseIsSkipped) {
  core::Event<> event;
  Calls calls;
  // Declared ahead and captured by reference, because the first handler needs an id that exists
  // only after the second Add.
  core::Event<>::Id second = 0;
  event.Add([&] {
    calls.push_back("first");
    event.Remove(second);
  });
  second = event.Add([&] { calls.push_back("second"); });
  event.Add([&] { calls.push_back("third"); });
  event.Raise();
  EXPECT_EQ(calls, (Calls{"first", "third"}));
  EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
  core::Event<> event;
  Calls calls;
  bool added = false;
  event.Add([&] {
    calls.push_back("outer");
    // Without this flag each raise would add one more "late" handler.
    if (!added) {
      added = true;
      event.Add([&] { calls.push_back("late"); });
    }
  });
  event.Raise();
  EXPECT_EQ(calls, (Calls{"outer"}));
  event.Raise();
  EXPECT_EQ(calls, (Calls{"outer", "outer", "late"}));
}

TEST(EventTest, HandlerRemovingItselfOrClearingDuringRaise) {
  core::Event<> once;
  int onceCalls = 0;
  core::Event<>::Id id = 0;
  // The handler sees the id through the reference: it is still 0 when the lambda is made and set
  // once Add returns.
  id = once.Add([&] {
    ++onceCalls;
    once.Remove(id);  // the running handler must stay alive until it returns
  });
  once.Raise();
  once.Raise();
  EXPECT_EQ(onceCalls, 1);
  EXPECT_TRUE(once.Empty());

  core::Event<> cleared;
  Calls calls;
  cleared.Add([&] {
    calls.push_back("clearer");
    // Clearing acts like removing each handler that has not run yet.
    cleared.Clear();
  });
  cleared.Add([&] { calls.push_back("skipped"); });
  cleared.Raise();
  EXPECT_EQ(calls, Calls{"clearer"});
  EXPECT_TRUE(cleared.Empty());
}

TEST(EventTest, OwnerDestroyedDuringRaiseIsSafe) {
  // A handler may destroy the object that owns the event; the raise must not touch it afterwards.
  for (int handlers : {1, 3}) {
    auto owner = std::make_unique<core::Event<>>();
    int calls = 0;
    owner->Add([&] {
      ++calls;
      // Destroys the event while its Raise is on the stack. The captured variables belong to the
      // test and outlive it.
      owner.reset();
    });
    for (int i = 1; i < handlers; ++i) owner->Add([&] { ++calls; });
    owner->Raise();
    // Unlike Clear, destruction does not skip the remaining handlers: with three, all three run.
    EXPECT_EQ(calls, handlers) << handlers;  // the snapshot still runs the others
  }
}

TEST(EventTest, NestedRaiseSeesTheSameRules) {
  core::Event<int> event;
  Calls calls;
  core::Event<int>::Id last = 0;
  event.Add([&](int depth) {
    calls.push_back("a" + std::to_string(depth));
    if (depth == 0) event.Raise(1);
  });
  event.Add([&](int depth) {
    calls.push_back("b" + std::to_string(depth));
    if (depth == 1) event.Remove(last);
  });
  last = event.Add([&](int depth) { calls.push_back("c" + std::to_string(depth)); });
  event.Raise(0);
  // The nested raise runs a1 and b1, and b1 removes the last handler. Neither the nested raise nor
  // the outer one, which goes on with b0, may call it after that.
  EXPECT_EQ(calls, (Calls{"a0", "a1", "b1", "b0"}));
}

TEST(EventTest, RemoveUnknownIdIsIgnoredAndIdsAreNotReused) {
  core::Event<> event;
  int calls = 0;
  const auto a = event.Add([&] { ++calls; });
  event.Remove(a);
  event.Remove(a);
  event.Remove(12345);
  const auto b = event.Add([&] { ++calls; });
  EXPECT_NE(a, b);
  // If ids were reused, this stale one would remove the second handler and the count would stay 0.
  event.Remove(a);
  event.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, CopyIsIndependent) {
  core::Event<> original;
  int calls = 0;
  const auto id = original.Add([&] { ++calls; });
  original.Add([&] { calls += 10; });
  // The copy keeps the ids, so an id from the original works on it. Both call into the same
  // counter: 1 + 10 from the original, then 10 more from the copy.
  core::Event<> copy = original;
  copy.Remove(id);
  original.Raise();
  EXPECT_EQ(calls, 11);
  copy.Raise();
  EXPECT_EQ(calls, 21);
  EXPECT_EQ(original.Count(), 2u);
  EXPECT_EQ(copy.Count(), 1u);
}

}  // namespace
