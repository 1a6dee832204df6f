#include "package/text_encoding.h"

#include <gtest/gtest.h>

#include "core/bytes.h"

namespace {

using Halvern::DecodeText;
using Halvern::SplitLines;
using Halvern::TextEncoding;

const std::string kFffd = "\xEF\xBF\xBD";

TEST(TextEncodingTest, Utf8KeepsWellFormedTextAndReplacesIllFormedParts) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFkeeps bom", "\xEF\xBB\xBFkeeps bom"},
      {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"a\x80z", "a" + kFffd + "z"},
      {"\xC0\xAF", kFffd + kFffd},                 // overlong lead bytes are never valid
      {"\xE4\xB8", kFffd},                         // truncated at the end: one replacement
      {"\xE4\xB8z", kFffd + "z"},                  // truncated sequence followed by ASCII
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},     // encoded surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeText(core::AsBytes(c.in), TextEncoding::UTF8), c.out) << c.in;
}

TEST(TextEncodingTest, OtherEncodingsBecomeUtf8) {
  EXPECT_EQ(DecodeText(core::AsBytes("caf\xE9"), TextEncoding::Latin1), "caf\xC3\xA9");
  EXPECT_EQ(DecodeText(core::AsBytes("caf\xE9"), TextEncoding::ASCII), "caf?");
  const core::Bytes utf16le{'h', 0, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE};  // h, U+4E2D, U+1F600
  EXPECT_EQ(DecodeText(utf16le, TextEncoding::UTF16LE), "h\xE4\xB8\xAD\xF0\x9F\x98\x80");
  const core::Bytes utf16be{0, 'h', 0xD8, 0x3D, 0, 'z', 0xDC};  // lone high surrogate, odd tail
  EXPECT_EQ(DecodeText(utf16be, TextEncoding::UTF16BE), "h" + kFffd + "z" + kFffd);
}

TEST(TextEncodingTest, SplitLinesHandlesEveryLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("one"), Lines{"one"});
  EXPECT_EQ(SplitLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd"), (Lines{"a", "b", "c", "", "d"}));
  EXPECT_EQ(SplitLines("\n\r\n"), (Lines{"", ""}));
}

}  // namespace
