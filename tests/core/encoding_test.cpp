/*
 * Checks the hex and Base64 codecs in both directions: fixed examples, round trips, and malformed
 * text, which must throw FormatError instead of being skipped or repaired. Round trips alone would
 * not notice an encoder and decoder that are wrong in the same way, hence the fixed examples.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/base64.h"
#include "core/bytes.h"
#include "core/errors.h"
#include "core/hex.h"

namespace {

// A fixed seed gives the same bytes in every run, so a failure can be repeated.
core::Bytes RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  core::Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

TEST(HexTest, RoundTripsEveryByteInLowerCase) {
  core::Bytes all(256);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
  const std::string hex = core::ToHex(all);
  EXPECT_EQ(hex.substr(0, 8), "00010203");
  EXPECT_EQ(hex.substr(hex.size() - 4), "feff");
  EXPECT_EQ(core::FromHex(hex), all);
  // Decoding accepts both cases, although encoding writes lower case only.
  EXPECT_EQ(core::FromHex("ABcd"), (core::Bytes{0xab, 0xcd}));
  EXPECT_EQ(core::ToHex(std::string_view("\x01\xff", 2)), "01ff");
}

TEST(HexTest, RejectsOddLengthAndNonDigits) {
  // Only "abc" has an odd length; the others fail on a character. The last has bytes that are
  // negative where char is signed, which a lookup by character must handle.
  for (const char* text : {"abc", "zz", "0g", "0x12", "12 3", "\xff\xfe"}) {
    EXPECT_THROW(core::FromHex(text), core::FormatError) << text;
  }
}

TEST(Base64Test, MatchesStandardVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
               {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(core::Base64Encode(std::string_view(c.plain)), c.encoded);
    EXPECT_EQ(core::ToString(core::Base64Decode(c.encoded)), c.plain);
  }
}

TEST(Base64Test, RoundTripsAcrossChunkBoundaries) {
  // Sizes around the 3 MiB internal chunk as well as small ones.
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
                           std::size_t{3 << 20}, std::size_t{(3 << 20) + 1}, std::size_t{(3 << 20) + 2}}) {
    const core::Bytes data = RandomBytes(size, static_cast<unsigned>(size));
    const std::string text = core::Base64Encode(data);
    // Every started group of 3 bytes gives 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    ASSERT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(core::Base64Decode(text), data) << size;
  }
}

TEST(Base64Test, RejectsBadCharactersLengthsAndPadding) {
  // Several texts have a valid length, so only the character or the place of the padding is wrong,
  // as in "Zm 9" and "Zg==Zg==". The URL variant's "-" and "_" are refused too.
  for (const char* text : {"Zg=", "Zg", "Z", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==",
                           "=Zg=", "Zm-v", "Zm_v", "Zm9v\xc3\xa9Zg"}) {
    EXPECT_THROW(core::Base64Decode(text), core::FormatError) << text;
  }
}

}  // namespace
