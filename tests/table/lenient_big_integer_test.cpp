/*
 * Pins down which texts ParseLenientBigInteger turns into a whole number and which give an empty
 * optional: a table of texts covers the format, and a second test covers the limit on digits.
 */
#include "table/lenient_big_integer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace {

// Wholeness is judged after the exponent is applied: 1.5E+20 uses up its one decimal and leaves 19
// zeros, while 1.2345E+2 is 123.45 and is rejected.
TEST(LenientBigInteger, AcceptsTheFixedFormatAndOnlyWholeNumbers) {
  const struct {
    const char* text;
    const char* value;  // null: rejected
  } cases[] = {
      {"0", "0"},
      {"123", "123"},
      {"  -42\t", "-42"},
      {"+7", "7"},
      {"1,234,567", "1234567"},
      {"12.", "12"},
      {"12.000", "12"},
      {"1.5E+20", "150000000000000000000"},
      {"1.5e20", "150000000000000000000"},
      {"5E+20", "500000000000000000000"},
      {"-2.5E+1", "-25"},
      {"1500E-2", "15"},
      {"0.0E+5", "0"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"12.5", nullptr},
      {"1.2345E+2", nullptr},
      {"15E-1", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"-", nullptr},
      {".", nullptr},
      {",5", nullptr},
      {"1 000", nullptr},
      {"12abc", nullptr},
      {"1E", nullptr},
      {"1E+", nullptr},
      {"0x10", nullptr},
      {"1E+999999999999", nullptr},
      {"1E+20001", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<core::BigInteger> parsed = ParseLenientBigInteger(c.text);
    if (c.value == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << '"' << c.text << '"';
    } else {
      ASSERT_TRUE(parsed.has_value()) << '"' << c.text << '"';
      EXPECT_EQ(parsed->ToString(), c.value) << '"' << c.text << '"';
    }
  }
}

TEST(LenientBigInteger, DigitCountIsBounded) {
  // 1E+n has n + 1 digits, so an exponent of the maximum minus one just fits and the maximum
  // itself is one digit over.
  EXPECT_TRUE(ParseLenientBigInteger("1E+" + std::to_string(kLenientBigIntegerMaxDigits - 1)).has_value());
  EXPECT_FALSE(ParseLenientBigInteger("1E+" + std::to_string(kLenientBigIntegerMaxDigits)).has_value());
  EXPECT_FALSE(ParseLenientBigInteger(std::string(kLenientBigIntegerMaxDigits + 1, '7')).has_value());
}

}  // namespace
