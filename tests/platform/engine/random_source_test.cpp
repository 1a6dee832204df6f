/*
 * Checks that equal seeds give equal sequences and that ranges respect their bounds. Integer
 * ranges leave out the upper bound, float ranges allow both. Seeds are fixed, so a run can be
 * repeated exactly.
 */
#include "platform/engine/random_source.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace engine::testing {
namespace {

TEST(RandomSourceTest, SameSeedSameSequence) {
  RandomSource a(1234);
  RandomSource b(1234);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Value(), b.Value());
  }
  a.Seed(99);
  b.Seed(99);
  EXPECT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f));
}

TEST(RandomSourceTest, IntegerRangesExcludeTheUpperBoundAndCoverEveryValue) {
  RandomSource r(7);
  struct Case {
    int min;
    int max;
  };
  // The last case sits at the lowest int and holds three values. With 4000 draws for at most 100
  // values, a missing one points to a fault in the range.
  for (Case c : {Case{0, 100}, Case{-4, 4}, Case{5, 6}, Case{-2147483647 - 1, -2147483647 + 2}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++seen[v];
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
  }
  // The full int range and empty ranges.
  for (int i = 0; i < 100; ++i) r.Range(-2147483647 - 1, 2147483647);
  EXPECT_EQ(r.Range(3, 3), 3);
  // A reversed integer range yields its first argument, whereas the reversed float range below
  // still draws between the two.
  EXPECT_EQ(r.Range(3, -3), 3);
}

TEST(RandomSourceTest, FloatRangesIncludeBothBounds) {
  RandomSource r(42);
  // Both start at the opposite end, so the first draws replace them.
  float lo = 1;
  float hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float w = r.Range(-0.5f, 0.5f);
    ASSERT_GE(w, -0.5f);
    ASSERT_LE(w, 0.5f);
    float reversed = r.Range(2.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 2.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine::testing
