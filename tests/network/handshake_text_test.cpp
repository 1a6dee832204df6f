// Framing and strict reading of the handshake texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/handshake_packet.h"
#include "network/handshake_text.h"

namespace {

using Halvern::HandshakePacket;
using Halvern::HandshakeText;

// There is always one part more than there are line feeds, so even an empty text gives one empty
// part. A carriage return is kept as part of its line, and the number parsers below then refuse
// it.
TEST(HandshakeTextTest, SplitsAtEveryLineFeed) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(HandshakeText::SplitLines("12\nab"), (Lines{"12", "ab"}));
  EXPECT_EQ(HandshakeText::SplitLines("1\n2\n3\n"), (Lines{"1", "2", "3", ""}));
  EXPECT_EQ(HandshakeText::SplitLines(""), (Lines{""}));
  EXPECT_EQ(HandshakeText::SplitLines("\n"), (Lines{"", ""}));
  EXPECT_EQ(HandshakeText::SplitLines("a\r\nb"), (Lines{"a\r", "b"}));
}

TEST(HandshakeTextTest, NumbersArePlainAsciiDecimal) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> unsignedValue;
    std::optional<std::int64_t> signedValue;
  };
  // The limits are tested on both sides: 2^64 - 1 fits only the unsigned form, 2^64 fits neither,
  // and -2^63 fits only the signed one. Leading zeros are allowed and do not mean octal.
  const std::vector<Case> cases{
      {"0", 0, 0},
      {"200", 200, 200},
      {"007", 7, 7},
      {"18446744073709551615", 18446744073709551615ull, std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"9223372036854775807", 9223372036854775807ull, 9223372036854775807ll},
      {"-9223372036854775808", std::nullopt, INT64_MIN},
      {"-9223372036854775809", std::nullopt, std::nullopt},
      {"-5", std::nullopt, -5},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt},
      {"5\r", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"--5", std::nullopt, std::nullopt},
      {"\xd9\xa3", std::nullopt, std::nullopt},  // a non-ASCII digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HandshakeText::ParseUnsigned(c.text), c.unsignedValue) << '"' << c.text << '"';
    EXPECT_EQ(HandshakeText::ParseSigned(c.text), c.signedValue) << '"' << c.text << '"';
  }
}

TEST(HandshakeTextTest, KeysAreBase64OfEightLittleEndianBytes) {
  // The lowest byte goes first, so the bytes are 01 to 08. Eight bytes take twelve characters, the
  // last of them one '='.
  EXPECT_EQ(HandshakeText::EncodeKey(0x0807060504030201ull), "AQIDBAUGBwg=");
  EXPECT_EQ(HandshakeText::DecodeKey("AQIDBAUGBwg="), 0x0807060504030201ull);
  // In order: seven bytes, nine bytes, padding left out, a space inside, nothing at all, and a
  // trailing line feed.
  for (const char* bad : {"AQIDBAUGBw==", "AQIDBAUGBwgJ", "AQIDBAUGBwg", "AQIDBAUG Bwg=", "", "AQIDBAUGBwg=\n"}) {
    EXPECT_EQ(HandshakeText::DecodeKey(bad), std::nullopt) << bad;
  }
}

TEST(HandshakePacketTest, LengthPrefixIsBigEndianAndPacketsCompleteOnlyWhenWhole) {
  const core::Bytes packet = HandshakePacket::Frame("0\nabc");
  EXPECT_EQ(packet, (core::Bytes{0, 5, '0', '\n', 'a', 'b', 'c'}));
  // Covers every proper prefix, from no bytes to six of the seven, including those where the
  // length is known but the body is short.
  for (std::size_t n = 0; n < packet.size(); ++n) {
    EXPECT_EQ(HandshakePacket::CompleteSize(std::span(packet).first(n)), std::nullopt) << n;
  }
  core::Bytes withMore = packet;
  withMore.push_back('x');
  // The extra byte belongs to whatever follows: the size stays 7 and the body stops where the
  // prefix says.
  EXPECT_EQ(HandshakePacket::CompleteSize(withMore), packet.size());
  EXPECT_EQ(HandshakePacket::Body(withMore), "0\nabc");

  const core::Bytes long300 = HandshakePacket::Frame(std::string(300, 'a'));
  // 300 is 1 * 256 + 44.
  EXPECT_EQ(long300[0], 1);
  EXPECT_EQ(long300[1], 44);
  EXPECT_EQ(HandshakePacket::Frame("").size(), 2u);
  // Two bytes can state at most 65535, so one byte more must throw.
  EXPECT_THROW(HandshakePacket::Frame(std::string(65536, 'a')), std::length_error);
}

}  // namespace
