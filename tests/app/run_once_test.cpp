/*
 * Tests the guard that runs a callback only while the caller's flag is clear, and then sets the
 * flag.
 */
#include "app/run_once.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Halvern::RunOnce;

TEST(RunOnceTest, CallsOnlyWhileTheFlagIsClearAndThenSetsIt) {
  bool flag = false;
  int calls = 0;
  RunOnce::Invoke(flag, [&] { ++calls; });
  RunOnce::Invoke(flag, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(flag);

  bool preset = true;
  RunOnce::Invoke(preset, [&] { ++calls; });
  EXPECT_EQ(calls, 1);

  bool noCallback = false;
  // A null callback is skipped, yet the flag is still set.
  RunOnce::Invoke(noCallback, nullptr);
  EXPECT_TRUE(noCallback);
}

TEST(RunOnceTest, AThrowingCallbackLeavesTheFlagClear) {
  bool flag = false;
  EXPECT_THROW(RunOnce::Invoke(flag, [] { throw std::runtime_error("boom"); }), std::runtime_error);
  // Staying clear means a later call can try again.
  EXPECT_FALSE(flag);
}

}  // namespace
