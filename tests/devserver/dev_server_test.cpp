// The dev server itself: its command line, its cut plan, its checks of resumption requests, and
// the executable started as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/digest.h"
#include "core/hex.h"
#include "devserver/cut_plan.h"
#include "devserver/dev_server.h"
#include "devserver/dev_server_options.h"
#include "devserver/dev_server_process.h"
#include "network/byte_order.h"
#include "network/dh64.h"
#include "network/handshake_text.h"
#include "network/tarvit_protocol.h"
#include "stream_test_support.h"

namespace streamtest {
namespace {

using devserver::DevServer;
using devserver::DevServerOptions;
using devserver::ParseDevServerArguments;
using devserver::UsageError;
using Halvern::DH64;
using Halvern::HandshakeText;
using Halvern::TarvitProtocol;

// The time limit also ends a server that a failed test did not stop.
DevServerOptions Limited(double seconds, std::string handler = "echo") {
  DevServerOptions options;
  options.maxSeconds = seconds;
  options.handler = std::move(handler);
  return options;
}

TEST(DevServerOptionsTest, ReadsEveryOptionAndRoundTrips) {
  // Nearly every option gets a distinct value, so two that were stored in each other's field would
  // show.
  const auto options = ParseDevServerArguments(
      {"--port", "4100", "--ipv4-only", "--handler", "sink", "--max-seconds", "2.5", "--refuse", "3", "--drop-after",
       "99", "--cuts", "4", "--cut-span", "1000000", "--seed", "9", "--reuse-status", "201", "--reuse-extra", "5",
       "--split-answer", "--append-data", "hi there", "--report", "r.json", "--verbose"});
  EXPECT_EQ(options.port, 4100);
  EXPECT_TRUE(options.ipv4);
  EXPECT_FALSE(options.ipv6);
  EXPECT_EQ(options.handler, "sink");
  EXPECT_DOUBLE_EQ(options.maxSeconds, 2.5);
  EXPECT_EQ(options.refuse, 3u);
  EXPECT_EQ(options.dropAfter, 99u);
  EXPECT_EQ(options.cuts, 4u);
  EXPECT_EQ(options.cutSpan, 1000000u);
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.reuseStatus, 201u);
  EXPECT_EQ(options.reuseExtra, 5u);
  EXPECT_TRUE(options.splitAnswer);
  EXPECT_EQ(options.appendData, "hi there");
  EXPECT_EQ(options.reportPath, "r.json");
  EXPECT_TRUE(options.verbose);

  // Compares argument lists rather than options: parsed options are written out, parsed again and
  // written out once more, and both lists must match.
  const auto again = ParseDevServerArguments(devserver::ToArguments(options));
  EXPECT_EQ(devserver::ToArguments(again), devserver::ToArguments(options));
}

TEST(DevServerOptionsTest, RejectsWhatItCannotRead) {
  // 65536 is one above the highest port, ten cuts do not fit a span of 1000 with their minimum
  // distance, and the two address flags together leave no address family. The report path is tried
  // during parsing, so an unusable one fails before a server runs.
  const std::vector<std::vector<std::string>> bad{
      {"--port"},           {"--port", "65536"},        {"--port", "-1"},          {"--port", "12x"},
      {"--max-seconds", "0"}, {"--max-seconds", "nan"}, {"--max-seconds", "-3"},   {"--reuse-status", "1000"},
      {"--cuts", "10", "--cut-span", "1000"},             {"--ipv4-only", "--ipv6-only"}, {"--bogus"},
      {"--refuse", ""},     {"--handler", "chess"},     {"--report", "/nonexistent-folder/report.json"},
      {"--report", "/"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseDevServerArguments(args), UsageError) << testing::PrintToString(args);
  }
  // Options filled in by code skip the parser, so the constructor has to refuse an unknown handler
  // as well.
  EXPECT_THROW(DevServer(Limited(1, "chess")), std::invalid_argument);
}

TEST(CutPlanTest, PointsAreSortedApartInsideTheSpanAndReproducible) {
  // Arguments are the number of cuts, the span, the smallest distance and the seed. The 99 gaps
  // need at least 99 * 32768 = 3244032 of the 20000000, which leaves the rest for random
  // placement.
  const devserver::CutPlan plan(100, 20'000'000, 32768, 5);
  const auto& points = plan.Points();
  ASSERT_EQ(points.size(), 100u);
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i] - points[i - 1], 32768u);
  // A cut at 0 would come before the first byte, so points start at 1.
  EXPECT_GE(points.front(), 1u);
  EXPECT_LT(points.back(), 20'000'000u);
  EXPECT_EQ(devserver::CutPlan(100, 20'000'000, 32768, 5).Points(), points);
  EXPECT_NE(devserver::CutPlan(100, 20'000'000, 32768, 6).Points(), points);
  // The tightest span still fits.
  EXPECT_EQ(devserver::CutPlan(4, 4 * 32768, 32768, 1).Points().size(), 4u);
  // Four cuts need 4 * 32768 = 131072. With one less the plan throws instead of moving cuts closer
  // together or dropping one.
  EXPECT_THROW(devserver::CutPlan(4, 4 * 32768 - 1, 32768, 1), std::invalid_argument);
}

// Makes a session by hand and returns what a resumption needs.
struct HandSession {
  // Stays 0 when the server gave no answer or no readable id, and callers must check that before
  // using the session.
  std::uint64_t id = 0;
  TarvitProtocol::Digest secret{};

  // Plays the client's half of a new session: it sends "0" and a public key, then takes the
  // session id from the first line of the answer and the server's key from the second. Both sides
  // can then compute the same secret without sending it.
  static HandSession Open(RawClient& raw) {
    const std::uint64_t priv = DH64::RandomPrivateKey();
    raw.SendPacket("0\n" + HandshakeText::EncodeKey(DH64::PublicKey(priv)));
    const auto answer = raw.ReadPacket();
    HandSession session;
    if (!answer) return session;
    const auto lines = HandshakeText::SplitLines(*answer);
    session.id = HandshakeText::ParseUnsigned(lines.at(0)).value_or(0);
    // The byte order is fixed here because the secret is used as raw bytes. Digest bytes beyond
    // the key's length keep the zeros they were initialised with.
    const auto key = Halvern::ToLittleEndian(DH64::Secret(priv, HandshakeText::DecodeKey(lines.at(1)).value_or(2)));
    std::copy(key.begin(), key.end(), session.secret.begin());
    return session;
  }

  // Builds a resumption request of id, attempt count and bytes received, one per line, followed by
  // the proof in Base64. The proof is an HMAC over the hash of exactly the text sent, including
  // its last newline, so changing any of the three numbers invalidates it.
  std::string Reuse(int count, std::int64_t received, bool rightProof = true) const {
    const std::string text = std::to_string(id) + "\n" + std::to_string(count) + "\n" + std::to_string(received) + "\n";
    auto proof = TarvitProtocol::HMAC(TarvitProtocol::Hash(core::AsBytes(text)), secret);
    // Flipping one bit keeps the length and the encoding valid, so the request gets as far as the
    // comparison of proofs.
    if (!rightProof) proof[0] ^= 1;
    return text + core::Base64Encode(proof);
  }
};

TEST(DevServerTest, ChecksEveryResumptionRequest) {
  DevServer server(Limited(60));
  server.Start();
  const auto address = server.Addresses().front();
  RawClient first(address, server.Port());
  const HandSession session = HandSession::Open(first);
  ASSERT_NE(session.id, 0u);

  struct Case {
    const char* name;
    std::string request;
    std::string answer;
  };
  HandSession unknown = session;
  // The server has opened a single session, so this id belongs to none. The request is still
  // signed consistently with the changed id.
  unknown.id = session.id + 1000;
  // Order matters, since all cases but one concern the same session. Accepting count 1 is what
  // makes its repetition a 409, and 7 after 1 shows that counts may skip as long as they rise. The
  // server has sent no stream bytes, so a claim of 1 received is already too many.
  const std::vector<Case> cases{
      {"accepted", session.Reuse(1, 0), "0\n200"},
      {"same count again", session.Reuse(1, 0), "0\n409"},
      {"wrong proof", session.Reuse(2, 0, false), "0\n401"},
      {"unknown session", unknown.Reuse(2, 0), "0\n404"},
      {"client claims bytes never sent", session.Reuse(2, 1), "0\n410"},
      {"negative count", session.Reuse(2, -1), "0\n410"},
      {"malformed", std::to_string(session.id) + "\nx\n0\nAAAAAAAAAAA=", "0\n400"},
      {"accepted later", session.Reuse(7, 0), "0\n200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own connection, because a request is the first packet on it.
    RawClient raw(address, server.Port());
    raw.SendPacket(c.request);
    EXPECT_EQ(raw.ReadPacket(), c.answer);
    // Refusals end the connection.
    if (!c.answer.ends_with("200")) {
      EXPECT_TRUE(raw.ClosedByServer());
    }
  }
  // Not a request at all.
  RawClient garbage(address, server.Port());
  garbage.SendPacket("hello");
  EXPECT_TRUE(garbage.ClosedByServer());
  RawClient huge(address, server.Port());
  huge.SendPacket(std::string(2000, 'x'));
  EXPECT_TRUE(huge.ClosedByServer());
  RawClient badKey(address, server.Port());
  // The layout is the one HandSession::Open uses, so it is the value of the key that makes the
  // server hang up.
  badKey.SendPacket("0\n" + HandshakeText::EncodeKey(DH64::p - 1));
  EXPECT_TRUE(badKey.ClosedByServer());

  const auto report = server.Stop();
  // Two cases were answered with 200. The other six plus the three raw connections make nine
  // failures, and none of them created a session beside the first.
  EXPECT_EQ(report.resumed, 2u);
  EXPECT_EQ(report.failedHandshakes, 9u);
  EXPECT_EQ(report.sessions.size(), 1u);
}

// Taken from the build folder, so the server executable has to be built before these tests run.
const std::filesystem::path kExecutable = std::filesystem::path(RM_BINARY_DIR) / "bin" / "ravelmoor-devserver";

TEST(DevServerProcessTest, ServesAsAProcessAndReportsOnSigterm) {
  devserver::DevServerProcess process(kExecutable, Limited(60));
  Client client;
  // Sent before there is a connection: the transport holds the bytes and delivers them once
  // connected.
  client.transport.Send(B("through a process"));
  client.transport.Connect(asio::ip::make_address("127.0.0.1"), process.Port());
  ASSERT_TRUE(client.WaitReceived(17));
  EXPECT_EQ(client.Received(), "through a process");

  // Stopping comes first, so the report and the output are read from a finished process. An exit
  // code of 0 means it shut down in order.
  EXPECT_EQ(process.Stop(), 0);
  const auto report = process.Report();
  ASSERT_EQ(report.sessions.size(), 1u);
  EXPECT_EQ(report.sessions[0].received, 17);
  // The digest shows that the server got the same bytes, which the count of 17 alone would not.
  EXPECT_EQ(report.sessions[0].receivedSha1, core::ToHex(core::Sha1(core::AsBytes("through a process"))));
  EXPECT_NE(process.Output().find("session 1: received 17 bytes"), std::string::npos) << process.Output();
}

TEST(DevServerProcessTest, StopsByItselfAtItsTimeLimitAndRejectsBadArguments) {
  // Nobody connects, so the limit of 0.3 seconds is what ends the process. The ten seconds below
  // are just an upper bound for a slow machine.
  devserver::DevServerProcess process(kExecutable, Limited(0.3));
  EXPECT_EQ(process.WaitExit(std::chrono::seconds(10)), 0);
  EXPECT_NE(process.Output().find("connections accepted 0"), std::string::npos) << process.Output();

  // The bad handler is refused in the child process, and the constructor turns that failed start
  // into an exception.
  EXPECT_THROW(devserver::DevServerProcess(kExecutable, Limited(10, "chess")), std::runtime_error);
}

}  // namespace
}  // namespace streamtest
