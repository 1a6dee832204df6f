// The stream protocol driven by hand, with the server's side written out from the wire format.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/base64.h"
#include "core/bytes.h"
#include "core/rc4.h"
#include "network/byte_order.h"
#include "network/dh64.h"
#include "network/handshake_packet.h"
#include "network/handshake_text.h"
#include "network/tarvit_protocol.h"

namespace {

using Halvern::DH64;
using Halvern::HandshakePacket;
using Halvern::HandshakeText;
using Halvern::TarvitProtocol;

core::Bytes B(std::string_view text) { return core::ToBytes(text); }
std::string T(const core::Bytes& bytes) { return core::ToString(bytes); }

// The protocol with its two callbacks recorded.
struct Client {
  explicit Client(std::size_t bufferSize = 65536)
      : protocol(
            bufferSize,
            [this](core::Bytes bytes) {
              wire.push_back(std::move(bytes));
              return up;
            },
            [this] { ++reuseFailures; }) {}

  // The one handshake packet written since the last call.
  std::string TakePacket() {
    EXPECT_EQ(wire.size(), 1u);
    if (wire.size() != 1) return {};
    const core::Bytes packet = wire.front();
    wire.clear();
    EXPECT_EQ(HandshakePacket::CompleteSize(packet), packet.size());
    return std::string(HandshakePacket::Body(packet));
  }

  // The connection drops and comes back; returns the handshake request of the new connection.
  std::string Reconnect() {
    protocol.OnConnected(false);
    EXPECT_FALSE(protocol.Handshaked());
    protocol.OnConnected(true);
    return TakePacket();
  }

  TarvitProtocol protocol;
  std::vector<core::Bytes> wire;
  int reuseFailures = 0;
  bool up = true;
};

// The game server's side of one session.
struct Server {
  // Answers a new-session request; the secret comes from the client's key in it.
  core::Bytes Accept(const std::string& request, std::uint64_t newSession = 4242) {
    const auto lines = HandshakeText::SplitLines(request);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0");
    const auto clientKey = HandshakeText::DecodeKey(lines.at(1));
    EXPECT_TRUE(clientKey && DH64::ValidPublicKey(*clientKey));
    const core::Bytes secretBytes = Halvern::ToLeu64(DH64::Secret(priv, clientKey.value_or(2)));
    std::copy(secretBytes.begin(), secretBytes.end(), secret.begin());
    encode.emplace(TarvitProtocol::NewRC4Cipher(secret));
    decode.emplace(TarvitProtocol::NewRC4Cipher(secret));
    session = newSession;
    return Answer(std::to_string(session) + "\n" + HandshakeText::EncodeKey(DH64::PublicKey(priv)));
  }

  static core::Bytes Answer(std::string_view text) { return HandshakePacket::Frame(text); }

  // Checks a reuse request and returns its received count.
  std::int64_t CheckReuse(const std::string& request, int expectedCount) {
    const auto lines = HandshakeText::SplitLines(request);
    EXPECT_EQ(lines.size(), 4u);
    if (lines.size() != 4) return -1;
    EXPECT_EQ(lines[0], std::to_string(session));
    EXPECT_EQ(lines[1], std::to_string(expectedCount));
    const std::string text = request.substr(0, request.size() - lines[3].size());
    const auto proof = TarvitProtocol::HMAC(TarvitProtocol::Hash(core::AsBytes(text)), secret);
    EXPECT_EQ(lines[3], core::Base64Encode(proof));
    return HandshakeText::ParseSigned(lines[2]).value_or(-1);
  }

  core::Bytes Encrypt(std::string_view text) { return encode->XORKeyStream(core::AsBytes(text)); }
  std::string Decrypt(const core::Bytes& bytes) { return T(decode->XORKeyStream(bytes)); }

  std::uint64_t priv = 0x5EC12E7C0FFEE123ull;
  std::uint64_t session = 0;
  TarvitProtocol::Digest secret{};
  std::optional<core::RC4> encode;
  std::optional<core::RC4> decode;
};

core::Bytes Concat(core::Bytes a, const core::Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Connects and completes a new session.
void Establish(Client& client, Server& server) {
  client.protocol.OnConnected(true);
  const std::string request = client.TakePacket();
  ASSERT_EQ(request.size(), 14u);  // "0\n" and 12 Base64 characters
  ASSERT_EQ(client.protocol.ProcessRecvData(server.Accept(request)), std::nullopt);
  ASSERT_TRUE(client.protocol.Handshaked());
}

TEST(TarvitProtocolTest, NewSessionAnswerSplitOverTwoReadsCompletesOnceWhole) {
  Client client;
  Server server;
  client.protocol.OnConnected(true);
  EXPECT_FALSE(client.protocol.Handshaked());
  const core::Bytes answer = server.Accept(client.TakePacket());
  // The length prefix, the session number and its line feed; then the Base64 key.
  const std::size_t cut = 2 + std::string("4242\n").size();
  EXPECT_EQ(client.protocol.ProcessRecvData(core::Bytes(answer.begin(), answer.begin() + cut)), std::nullopt);
  EXPECT_FALSE(client.protocol.Handshaked());
  EXPECT_EQ(client.protocol.ProcessRecvData(core::Bytes(answer.begin() + cut, answer.end())), std::nullopt);
  EXPECT_TRUE(client.protocol.Handshaked());

  // Both directions are encrypted with the agreed key.
  const core::Bytes wire = client.protocol.ProcessSendData(B("hello"));
  EXPECT_NE(T(wire), "hello");
  EXPECT_EQ(server.Decrypt(wire), "hello");
  EXPECT_EQ(client.protocol.ProcessRecvData(server.Encrypt("world")), B("world"));
}

TEST(TarvitProtocolTest, StreamDataInTheSameReadAsTheAnswerIsDeliveredAndCounted) {
  Client client;
  Server server;
  client.protocol.OnConnected(true);
  const core::Bytes answer = server.Accept(client.TakePacket());
  EXPECT_EQ(client.protocol.ProcessRecvData(Concat(answer, server.Encrypt("welcome"))), B("welcome"));

  EXPECT_EQ(server.CheckReuse(client.Reconnect(), 1), 7);
}

TEST(TarvitProtocolTest, ReconnectionContinuesBothKeyStreamsAndCountsReuses) {
  Client client;
  Server server;
  Establish(client, server);
  EXPECT_EQ(server.Decrypt(client.protocol.ProcessSendData(B("abc"))), "abc");
  EXPECT_EQ(client.protocol.ProcessRecvData(server.Encrypt("12345")), B("12345"));

  for (int reuse = 1; reuse <= 2; ++reuse) {
    EXPECT_EQ(server.CheckReuse(client.Reconnect(), reuse), 5);
    // The server has everything: nothing is resent.
    EXPECT_EQ(client.protocol.ProcessRecvData(Server::Answer("3\n200")), std::nullopt);
    EXPECT_TRUE(client.wire.empty());
    EXPECT_TRUE(client.protocol.Handshaked());
  }
  // The first byte after the reconnections uses the key-stream position after "abc".
  EXPECT_EQ(server.Decrypt(client.protocol.ProcessSendData(B("d"))), "d");
  EXPECT_EQ(client.protocol.ProcessRecvData(server.Encrypt("6")), B("6"));
}

TEST(TarvitProtocolTest, ReuseResendsTheTailTheServerMissed) {
  Client client;
  Server server;
  Establish(client, server);
  const core::Bytes first = client.protocol.ProcessSendData(B("first "));
  const core::Bytes lost = client.protocol.ProcessSendData(B("lost part"));
  EXPECT_EQ(server.Decrypt(first), "first ");

  server.CheckReuse(client.Reconnect(), 1);
  EXPECT_EQ(client.protocol.ProcessRecvData(Server::Answer("6\n200")), std::nullopt);
  ASSERT_EQ(client.wire.size(), 1u);
  // The resent bytes are the encrypted bytes as first sent, so the server's stream goes on.
  EXPECT_EQ(client.wire[0], lost);
  EXPECT_EQ(server.Decrypt(client.wire[0]), "lost part");
  EXPECT_EQ(server.Decrypt(client.protocol.ProcessSendData(B("!"))), "!");
}

TEST(TarvitProtocolTest, RefusedReuseAnswersResetAndReport) {
  struct Case {
    const char* name;
    std::string answer;
  };
  // 15 bytes are sent in the session before the reconnection.
  const std::vector<Case> cases{
      {"status 201", "15\n201"},
      {"count above what was sent", "16\n200"},
      {"negative count", "-1\n200"},
      {"three lines", "15\n200\n"},
      {"one line", "15"},
      {"count not a number", "1 5\n200"},
      {"status not a number", "15\n2OO"},
      {"status with a sign", "15\n+200"},
      {"count beyond 64 bits", "99999999999999999999\n200"},
      {"most negative count", "-9223372036854775808\n200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Client client(8);
    Server server;
    Establish(client, server);
    client.protocol.ProcessSendData(B("0123456789abcde"));
    client.Reconnect();
    EXPECT_EQ(client.protocol.ProcessRecvData(Server::Answer(c.answer)), std::nullopt);
    EXPECT_EQ(client.reuseFailures, 1);
    EXPECT_FALSE(client.protocol.Handshaked());
    EXPECT_TRUE(client.wire.empty());  // nothing resent
    // Fresh again: the next connection asks for a new session.
    EXPECT_TRUE(client.Reconnect().starts_with("0\n"));
  }
}

TEST(TarvitProtocolTest, ReuseAfterMoreThanTheBufferWasLostFails) {
  Client client;
  Server server;
  Establish(client, server);
  client.protocol.ProcessSendData(core::Bytes(70000, 'x'));
  server.CheckReuse(client.Reconnect(), 1);
  // 70000 bytes are missing and only the last 65536 are kept.
  EXPECT_EQ(client.protocol.ProcessRecvData(Server::Answer("0\n200")), std::nullopt);
  EXPECT_EQ(client.reuseFailures, 1);
  EXPECT_TRUE(client.wire.empty());
  EXPECT_FALSE(client.protocol.Handshaked());

  // Exactly what the buffer holds can still be resent: a fresh session, 70000 sent, 65536 missing.
  Client second;
  Server server2;
  Establish(second, server2);
  const core::Bytes sent = second.protocol.ProcessSendData(core::Bytes(70000, 'y'));
  second.Reconnect();
  EXPECT_EQ(second.protocol.ProcessRecvData(Server::Answer(std::to_string(70000 - 65536) + "\n200")), std::nullopt);
  ASSERT_EQ(second.wire.size(), 1u);
  EXPECT_EQ(second.wire[0], core::Bytes(sent.end() - 65536, sent.end()));
  EXPECT_EQ(second.reuseFailures, 0);
}

TEST(TarvitProtocolTest, RefusedNewSessionThrowsSoTheConnectionIsClosed) {
  const std::vector<std::string> answers{
      "4242",                       // one line
      "4242\nAQIDBAUGBwg=\n",       // three lines
      "-4242\nAQIDBAUGBwg=",        // signed session
      "42a\nAQIDBAUGBwg=",          // not a number
      "4242\nAQIDBAUGBw==",         // 7 bytes
      "4242\n" + HandshakeText::EncodeKey(0),
      "4242\n" + HandshakeText::EncodeKey(1),
      "4242\n" + HandshakeText::EncodeKey(DH64::p - 1),
      "4242\n" + HandshakeText::EncodeKey(DH64::p),
      "4242\n" + HandshakeText::EncodeKey(~0ull),
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer);
    Client client;
    client.protocol.OnConnected(true);
    client.TakePacket();
    EXPECT_THROW(client.protocol.ProcessRecvData(Server::Answer(answer)), std::runtime_error);
    EXPECT_FALSE(client.protocol.Handshaked());
    EXPECT_EQ(client.reuseFailures, 0);
    EXPECT_TRUE(client.Reconnect().starts_with("0\n"));
  }
}

TEST(TarvitProtocolTest, BytesThatAnswerNoRequestAreNotTakenForAnAnswer) {
  Client client;
  Server server;
  Establish(client, server);
  client.Reconnect();
  client.protocol.ProcessRecvData(Server::Answer("0\n201"));
  ASSERT_EQ(client.reuseFailures, 1);
  // Still the same connection: a well-formed new-session answer now answers nothing.
  Server other;
  EXPECT_EQ(client.protocol.ProcessRecvData(Server::Answer("7\n" + HandshakeText::EncodeKey(DH64::PublicKey(other.priv)))),
            std::nullopt);
  EXPECT_FALSE(client.protocol.Handshaked());
  EXPECT_TRUE(client.wire.empty());
}

TEST(TarvitProtocolTest, SendingBeforeAnySessionIsRefused) {
  Client client;
  EXPECT_THROW(client.protocol.ProcessSendData(B("x")), std::logic_error);
}

TEST(TarvitProtocolTest, AnswerOfAnEarlierConnectionIsForgotten) {
  Client client;
  Server server;
  client.protocol.OnConnected(true);
  const core::Bytes answer = server.Accept(client.TakePacket());
  // Half an answer, then the connection drops; the next connection starts over.
  client.protocol.ProcessRecvData(core::Bytes(answer.begin(), answer.begin() + 4));
  client.protocol.OnConnected(false);
  client.protocol.OnConnected(true);
  Server fresh;
  EXPECT_EQ(client.protocol.ProcessRecvData(fresh.Accept(client.TakePacket())), std::nullopt);
  EXPECT_TRUE(client.protocol.Handshaked());
  EXPECT_EQ(fresh.Decrypt(client.protocol.ProcessSendData(B("ok"))), "ok");
}

}  // namespace
