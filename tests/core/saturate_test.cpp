/*
 * Checks numeric conversion that clamps to the target's limits instead of overflowing.
 * Floating-point input is cut toward zero, NaN becomes 0, and out-of-range values and infinities
 * end at the nearest limit. Cases sit on both sides of each boundary, because limits such as 2^63
 * - 1 have no exact double and a careless comparison goes wrong right there.
 */
#include "core/saturate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCastTest, Int32FromDoubleAndFloat) {
  // 2147483647.9 and -2147483648.9 lie beyond the limits as doubles but land exactly on them once
  // the fraction is cut. 2147483648.0 is the first value that really needs clamping at the top.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {kNaN, 0},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {1.9, 1},
      {-1.9, -1},
      {-0.0, 0},
      {2147483647.0, INT32_MAX},
      {2147483647.9, INT32_MAX},
      {2147483648.0, INT32_MAX},
      {1e300, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {-1e300, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(core::SaturatingCast<std::int32_t>(c.value), c.expected) << c.value;

  // Floats just below 2^31 are 128 apart, so this is the largest one that fits: 2147483648 - 128.
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(2147483520.0f), 2147483520);
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(-2147483648.0f), INT32_MIN);
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(std::nanf("")), 0);
}

TEST(SaturatingCastTest, Int64AndUnsignedLimits) {
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(9223372036854775807.0), INT64_MAX);  // == 2^63
  // Doubles just below 2^63 are 1024 apart, so the next one down is 2^63 - 1024 and must convert
  // exactly, without clamping.
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(std::nextafter(9223372036854775807.0, 0.0)),
            9223372036854774784);
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(-1e19), INT64_MIN);
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(kNaN), 0);

  EXPECT_EQ(core::SaturatingCast<std::uint8_t>(255.9), 255);
  EXPECT_EQ(core::SaturatingCast<std::uint8_t>(256.0), 255);
  // The fraction is cut before the range matters: -0.5 becomes 0, while -1.0 is below the range
  // and clamps to the same result.
  EXPECT_EQ(core::SaturatingCast<std::uint8_t>(-0.5), 0);
  EXPECT_EQ(core::SaturatingCast<std::uint8_t>(-1.0), 0);
  EXPECT_EQ(core::SaturatingCast<std::uint64_t>(18446744073709551616.0), UINT64_MAX);
  EXPECT_EQ(core::SaturatingCast<std::uint64_t>(-kInf), 0u);
  EXPECT_EQ(core::SaturatingCast<std::int16_t>(-40000.0f), INT16_MIN);
}

TEST(SaturatingCastTest, BetweenIntegerTypesClampsToTheTargetRange) {
  // A plain cast would wrap -1 to the largest size_t.
  EXPECT_EQ(core::SaturatingCast<std::size_t>(-1), 0u);
  EXPECT_EQ(core::SaturatingCast<std::size_t>(INT64_MIN), 0u);
  EXPECT_EQ(core::SaturatingCast<std::size_t>(42), 42u);
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(std::uint64_t{UINT64_MAX}), INT32_MAX);
  // Keeping just the low 32 bits would give -705032704, a plausible but wrong number.
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(std::int64_t{-5000000000}), INT32_MIN);
  EXPECT_EQ(core::SaturatingCast<std::int32_t>(std::int64_t{-7}), -7);
  // Wrapping would give 300 - 256 = 44.
  EXPECT_EQ(core::SaturatingCast<std::uint8_t>(300u), 255);
  EXPECT_EQ(core::SaturatingCast<std::int64_t>(std::uint64_t{UINT64_MAX}), INT64_MAX);
}

}  // namespace
