/*
 * Checks arbitrary-size integers mostly by way of decimal text, because values beyond 64 bits
 * cannot be written as literals: a value is parsed, computed with, and compared with the expected
 * text. Division, the limits of the 64-bit types, conversion to and from double, and hashing
 * follow. Failures are expected as exceptions, except where TryParse returns an empty optional.
 * The tests share no state and can run in any order.
 */
#include "core/big_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "core/errors.h"

namespace {

using core::BigInteger;

TEST(BigIntegerTest, ParsesDecimalTextAndWritesItBack) {
  // Output is canonical: leading zeros go and zero has no sign. The last value is one below the
  // int64 minimum.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"007", "7"},
      {"-123", "-123"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-9223372036854775809", "-9223372036854775809"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BigInteger::Parse(c.text).ToString(), c.expected) << c.text;
  }
}

TEST(BigIntegerTest, RejectsAnythingButOptionalMinusAndDigits) {
  // Both parsers must agree on every text: TryParse returns nothing, and Parse throws an error
  // that quotes the text.
  for (const char* text : {"", "-", "+1", " 1", "1 ", "1.5", "1e5", "abc", "--1", "0x10", "1-",
                           "12a3"}) {
    EXPECT_FALSE(BigInteger::TryParse(text).has_value()) << '"' << text << '"';
    try {
      BigInteger::Parse(text);
      // ADD_FAILURE records the failure and lets the loop go on to the other texts; FAIL would
      // leave the test.
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const core::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos)
          << e.what();
    }
  }
}

// Division rounds toward zero, as for built-in integers: -7 / 2 is -3 with remainder -1, where
// rounding down would give -4 and 1.
TEST(BigIntegerTest, DivisionTruncatesAndRemainderTakesDividendSign) {
  const struct {
    const char* a;
    const char* b;
    const char* quotient;
    const char* remainder;
  } cases[] = {
      {"7", "2", "3", "1"},
      {"-7", "2", "-3", "-1"},
      {"7", "-2", "-3", "1"},
      {"-7", "-2", "3", "-1"},
      {"6", "3", "2", "0"},
      {"-1", "5", "0", "-1"},
      {"-1000000000000000000000000000001", "1000", "-1000000000000000000000000000", "-1"},
  };
  for (const auto& c : cases) {
    const BigInteger a = BigInteger::Parse(c.a);
    const BigInteger b = BigInteger::Parse(c.b);
    EXPECT_EQ((a / b).ToString(), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ((a % b).ToString(), c.remainder) << c.a << " % " << c.b;
    // Ties both operators together: for -7 and 2, -3 * 2 + -1 is -7 again.
    EXPECT_EQ(a / b * b + a % b, a);
  }
}

TEST(BigIntegerTest, DivisionByZeroThrowsAndLeavesTheValue) {
  BigInteger value = 42;
  EXPECT_THROW(value / 0, core::DivideByZeroError);
  EXPECT_THROW(value % BigInteger(), core::DivideByZeroError);
  try {
    // The in-place form must throw before it changes anything; the last check still expects 42.
    value /= 0;
    FAIL() << "no error";
  } catch (const core::DivideByZeroError& e) {
    EXPECT_STREQ(e.what(), "division by zero");
  }
  EXPECT_EQ(value, 42);
}

TEST(BigIntegerTest, Int64RangeIsCheckedBothWays) {
  const auto min = std::numeric_limits<std::int64_t>::min();
  const auto max = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(BigInteger(min).ToString(), "-9223372036854775808");
  EXPECT_EQ(BigInteger::Parse("-9223372036854775808").ToInt64(), min);
  EXPECT_EQ(BigInteger::Parse("9223372036854775807").ToInt64(), max);
  // An unsigned argument must keep its value; read as signed, this one would become -1.
  EXPECT_EQ(BigInteger(std::numeric_limits<std::uint64_t>::max()).ToString(),
            "18446744073709551615");

  for (const char* text : {"9223372036854775808", "-9223372036854775809", "100000000000000000000"}) {
    const BigInteger big = BigInteger::Parse(text);
    EXPECT_FALSE(big.FitsInt64()) << text;
    EXPECT_THROW(big.ToInt64(), std::overflow_error) << text;
  }
  EXPECT_EQ((BigInteger(max) + 1).ToString(), "9223372036854775808");
  // The negative side of int64 reaches one further, so negating the minimum overflows there.
  // Converting first avoids that.
  EXPECT_EQ((-BigInteger(min)).ToString(), "9223372036854775808");
}

TEST(BigIntegerTest, ToDoubleRoundsToNearest) {
  EXPECT_EQ(BigInteger(-12345).ToDouble(), -12345.0);
  // 2^64 + 2049 lies past the int64 range and just above half-way to the next double (2^64 + 4096).
  const BigInteger above = BigInteger::Parse("18446744073709551616") + 2049;
  // Doubles just above 2^64 are 4096 apart, so 2049 has to round up; cutting off the low bits
  // would give 2^64.
  EXPECT_EQ(above.ToDouble(), std::ldexp(1.0, 64) + 4096.0);
  EXPECT_EQ((-above).ToDouble(), -(std::ldexp(1.0, 64) + 4096.0));
  // Too large a value becomes infinity here, while ToInt64 throws.
  EXPECT_EQ(BigInteger(10).Pow(400).ToDouble(), std::numeric_limits<double>::infinity());
}

TEST(BigIntegerTest, FromDoubleTruncates) {
  EXPECT_EQ(BigInteger::FromDouble(-2.9), -2);
  EXPECT_EQ(BigInteger::FromDouble(1e20).ToString(), "100000000000000000000");
  // NaN gives 0, but an infinity throws.
  EXPECT_EQ(BigInteger::FromDouble(std::nan("")), 0);
  EXPECT_THROW(BigInteger::FromDouble(-HUGE_VAL), std::overflow_error);
}

TEST(BigIntegerTest, ComparesWithIntegersAndHashesByValue) {
  const BigInteger a = BigInteger::Parse("100000000000000000000");
  EXPECT_TRUE(a > 5);
  // The left side does not fit int64, so the comparison must not narrow it.
  EXPECT_TRUE(-a < std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(BigInteger(3) <= 3);
  EXPECT_EQ(a.Sign(), 1);
  EXPECT_EQ((-a).Sign(), -1);

  // Equal values must hash alike however they were made, or the lookups of 0 and 10^20 would miss.
  std::unordered_set<BigInteger> set{a, BigInteger::Parse("-0"), BigInteger(7)};
  EXPECT_EQ(set.count(BigInteger(0)), 1u);
  EXPECT_EQ(set.count(BigInteger::Parse("100000000000000000000")), 1u);
  EXPECT_EQ(set.count(BigInteger(8)), 0u);
}

}  // namespace
