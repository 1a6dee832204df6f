/*
 * Pins down message formatting: how placeholders are filled, which format strings are refused, and
 * what text each kind of value turns into. core::Format works on strings that are already text,
 * while core::FormatArgs converts its arguments first, with the results the ToText test lists one
 * by one. The tables pair input with exact output, so any change in spacing or number style fails
 * here.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/big_integer.h"
#include "core/errors.h"

namespace {

TEST(FormatTest, FillsPlaceholders) {
  const std::vector<std::string> args{"ab", "cd"};
  // "{{{0}}}" reads as an escaped brace, a placeholder and an escaped brace, giving "{ab}". Width
  // 5 puts three spaces before "ab" and -5 puts them after, while width 1 cuts nothing off. Text
  // after a colon, such as F2, is accepted without effect.
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"{0} of {1}", "ab of cd"},
      {"{1}{0}{1}", "cdabcd"},
      {"", ""},
      {"plain", "plain"},
      {"{{0}} {{{0}}}", "{0} {ab}"},
      {"[{0,5}]", "[   ab]"},
      {"[{0,-5}]", "[ab   ]"},
      {"[{0, -4 }]", "[ab  ]"},
      {"[{0,1}]", "[ab]"},
      {"{0:F2}|{1,3:D}", "ab| cd"},
      {"{0 }", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::Format(c.format, args), c.expected) << c.format;
  }
}

TEST(FormatTest, RejectsBadPlaceholders) {
  const std::vector<std::string> args{"a", "b"};
  // With two arguments the highest index is 1, so "{2}" fails, and the twenty-digit index must
  // fail without wrapping into range. A space is refused before the index, though "{0 }" is
  // accepted.
  for (const char* format : {"{", "}", "a}b", "{0", "{0,5", "{}", "{a}", "{ 0}", "{-1}", "{2}",
                             "{10}", "{99999999999999999999}", "{0,}", "{0,x}", "{0,-}",
                             "{0,99999999}", "{0:{1}}", "{0:x", "{0 1}"}) {
    try {
      core::Format(format, args);
      ADD_FAILURE() << "no error for " << format;
    } catch (const core::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(format), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(core::Format("{0}", {}), core::FormatError);
}

TEST(FormatTest, FormatArgsConvertsThroughToText) {
  EXPECT_EQ(core::FormatArgs("{0} of {1}", 1, 2), "1 of 2");
  EXPECT_EQ(core::FormatArgs("{0} {1} {2} {3}", true, 2.5f, core::BigInteger::Parse("-99999999999999999999"),
                             std::string("s")),
            "True 2.5 -99999999999999999999 s");
}

enum class Color { Red = 3 };

TEST(ToTextTest, WritesValuesAsMessagesShowThem) {
  EXPECT_EQ(core::ToText(false), "False");
  EXPECT_EQ(core::ToText('x'), "x");
  EXPECT_EQ(core::ToText(-17), "-17");
  EXPECT_EQ(core::ToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  // Digits are the shortest that identify the float. Widened to double first, the value would
  // print as 0.10000000149011612.
  EXPECT_EQ(core::ToText(0.1f), "0.1");
  EXPECT_EQ(core::ToText(0.1), "0.1");
  EXPECT_EQ(core::ToText(1.0), "1");
  EXPECT_EQ(core::ToText(1e10), "1E+10");
  // 2^24 + 1 has no float representation, so the literal itself already rounds to 16777216.
  EXPECT_EQ(core::ToText(16777217.0f), "16777216");
  EXPECT_EQ(core::ToText(std::nan("")), "NaN");
  EXPECT_EQ(core::ToText(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(core::ToText(Color::Red), "3");
  EXPECT_EQ(core::ToText(std::optional<int>()), "");
  EXPECT_EQ(core::ToText(std::optional<int>(4)), "4");
  EXPECT_EQ(core::ToText(nullptr), "");
  EXPECT_EQ(core::ToText(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(core::ToText("lit"), "lit");
}

}  // namespace
