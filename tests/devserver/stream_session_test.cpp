// The transport with the stream protocol against the dev server on loopback: sessions, resumption
// with resend, the server's faults, and a server that refuses a new session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "app/log.h"
#include "devserver/dev_server.h"
#include "network/handshake_packet.h"
#include "network/handshake_text.h"
#include "stream_test_support.h"

namespace streamtest {
namespace {

using devserver::DevServer;
using devserver::DevServerOptions;

// Drives a client transport against a dev server on loopback and checks both ends: the events the
// client collected and the report the server gives when stopped. The dev server tests start from
// these echo options and add the faults they need, while the last test uses a small scripted
// server instead. Waits are on totals since the client was made, so the expected counts grow
// through a test and old events are never subtracted.
DevServerOptions Echo() {
  DevServerOptions options;
  options.maxSeconds = 60;
  return options;
}

// The parameter is an index into the server's address list, 0 or 1, not an address itself.
class StreamSessionTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(StreamSessionTest, EchoesAndResumesAfterTheClientReconnects) {
  DevServer server(Echo());
  server.Start();
  if (GetParam() >= server.Addresses().size()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  Client client;
  // Sent before the connection is up: it waits for the handshake.
  client.transport.Send(B("hello "));
  client.Connect(server, GetParam());
  ASSERT_TRUE(client.WaitReceived(6));

  client.transport.Disconnect();
  ASSERT_TRUE(client.WaitCount(Type::kDisconnected, 1));
  // Sent while disconnected, so these bytes have to be held and delivered once the session
  // resumes.
  client.transport.Send(B("again"));
  client.Connect(server, GetParam());
  ASSERT_TRUE(client.WaitReceived(11));
  EXPECT_EQ(client.Received(), "hello again");
  // Types() merges neighbouring reads, so the list holds however the echo is split into chunks.
  EXPECT_EQ(client.Types(), (std::vector<Type>{Type::kConnected, Type::kReadCompleted, Type::kDisconnected,
                                               Type::kConnected, Type::kReadCompleted}));

  const auto report = server.Stop();
  ASSERT_EQ(report.sessions.size(), 1u);
  EXPECT_EQ(report.resumed, 1u);
  // The session's totals span both connections: 6 bytes of "hello " plus 5 of "again".
  EXPECT_EQ(report.sessions[0].received, 11);
  EXPECT_EQ(report.sessions[0].sent, 11);
  EXPECT_EQ(report.sessions[0].receivedSha1, report.sessions[0].sentSha1);
  EXPECT_EQ(report.sessions[0].connections, 2u);
}

INSTANTIATE_TEST_SUITE_P(Loopback, StreamSessionTest, ::testing::Values(0, 1),
                         [](const auto& test) { return test.param == 0 ? "IPv4" : "IPv6"; });

TEST(StreamFaultTest, SplitAnswerWithAppendedDataAndServerCutsLoseNothing) {
  DevServerOptions options = Echo();
  options.splitAnswer = true;
  options.appendData = "welcome|";
  options.dropAfter = 20;
  DevServer server(options);
  server.Start();
  Client client;
  client.Connect(server);
  ASSERT_TRUE(client.WaitReceived(8));
  EXPECT_EQ(client.Received(), "welcome|");

  // Every connection is cut after 20 stream bytes; the client comes back each time.
  std::string expected = "welcome|";
  // Each line is 10 bytes, so six lines make 60 each way, enough to pass the 20-byte limit at
  // least three times.
  for (int i = 0; i < 6; ++i) {
    const std::string line = "message " + std::to_string(i) + ";";
    expected += line;
    client.transport.Send(B(line));
    // The size is that of the whole stream so far, 18 after the first line (8 + 10), and the
    // client reconnects on each loss it sees while waiting.
    ASSERT_TRUE(client.WaitReceivedReconnecting(server, expected.size())) << client.Received();
  }
  EXPECT_EQ(client.Received(), expected);
  EXPECT_EQ(client.Count(Type::kReuseFailed), 0u);
  const auto report = server.Stop();
  EXPECT_GE(report.cuts, 3u);
  EXPECT_EQ(report.sessions.size(), 1u);
  // Every cut was followed by a resumption, except perhaps the last.
  EXPECT_GE(report.resumed + 1, report.cuts);
  // The client reconnects only after a loss, so resumptions cannot outnumber cuts.
  EXPECT_LE(report.resumed, report.cuts);
}

TEST(StreamFaultTest, RefusedResumptionsRaiseReuseFailedAndTheNextConnectionStartsOver) {
  struct Case {
    const char* name;
    DevServerOptions options;
  };
  DevServerOptions status201 = Echo();
  status201.reuseStatus = 201;
  DevServerOptions overclaim = Echo();
  // The client has sent 3 bytes when it resumes, so a count one too high claims a byte that never
  // existed.
  overclaim.reuseExtra = 1;
  for (const auto& [name, options] : {Case{"status 201", status201}, Case{"count above what was sent", overclaim}}) {
    SCOPED_TRACE(name);
    DevServer server(options);
    server.Start();
    Client client;
    client.transport.Send(B("one"));
    client.Connect(server);
    // The echo shows that the first session was agreed; without it the next connection might not
    // be a resumption at all.
    ASSERT_TRUE(client.WaitReceived(3));
    client.transport.Disconnect();
    ASSERT_TRUE(client.WaitCount(Type::kDisconnected, 1));
    client.Connect(server);
    ASSERT_TRUE(client.WaitCount(Type::kReuseFailed, 1));

    // A new connection agrees a new session and data flows again.
    client.transport.Send(B("two"));
    client.Connect(server);
    ASSERT_TRUE(client.WaitReceived(6));
    // Received() keeps the bytes of both sessions, so "one" from the first is still there before
    // "two".
    EXPECT_EQ(client.Received(), "onetwo");
    EXPECT_EQ(server.Stop().sessions.size(), 2u);
  }
}

TEST(StreamFaultTest, RefusedConnectionsAreReportedAsLosses) {
  DevServerOptions options = Echo();
  options.refuse = 2;
  DevServer server(options);
  server.Start();
  Client client;
  client.transport.Send(B("finally"));
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    client.Connect(server);
    // Waiting for the running total, 1 then 2, keeps the next attempt from starting before this
    // one is reported lost. The bytes queued before the first attempt must outlast both refusals.
    ASSERT_TRUE(client.WaitCount(Type::kDisconnected, attempt));
  }
  client.Connect(server);
  ASSERT_TRUE(client.WaitReceived(7));
  EXPECT_EQ(client.Received(), "finally");
  EXPECT_EQ(server.Stop().refused, 2u);
}

// Accepts one connection, reads the request and answers with the given text.
class AnsweringServer {
 public:
  // Port 0 lets the system pick a free port. The acceptor is already listening when the thread
  // starts, so a client may connect as soon as the constructor returns.
  explicit AnsweringServer(std::string answer)
      : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), answer_(std::move(answer)) {
    thread_ = std::thread([this] {
      asio::ip::tcp::socket socket(io_);
      std::error_code ec;
      acceptor_.accept(socket, ec);
      if (ec) return;
      std::uint8_t request[16];
      // Blocks until 16 bytes have come; their content is not looked at, since the answer is
      // fixed.
      asio::read(socket, asio::buffer(request), ec);
      asio::write(socket, asio::buffer(Halvern::HandshakePacket::Frame(answer_)), ec);
      // Until the client closes.
      std::uint8_t rest[64];
      while (!ec) socket.read_some(asio::buffer(rest), ec);
    });
  }
  // The thread ends once its client has closed, so a client must have connected and closed before
  // this join can return.
  ~AnsweringServer() { thread_.join(); }

  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::string answer_;
  std::thread thread_;
};

TEST(StreamFaultTest, RefusedNewSessionClosesTheConnection) {
  // A server key of 0 would make every secret 0; it is refused before any arithmetic.
  for (const std::string& answer : {"1\n" + Halvern::HandshakeText::EncodeKey(0), std::string("not\nan\nanswer")}) {
    SCOPED_TRACE(answer);
    AnsweringServer server(answer);
    Client client;
    client.transport.Connect(asio::ip::make_address("127.0.0.1"), server.Port());
    ASSERT_TRUE(client.WaitCount(Type::kDisconnected, 1));
    // kConnected comes even though the answer is then refused, so for a new session it does not
    // prove that the handshake succeeded. The server holds its socket open until the client
    // closes, so the loss seen here starts on the client's side.
    EXPECT_EQ(client.Types(), (std::vector<Type>{Type::kConnected, Type::kDisconnected}));
    client.transport.Dispose();
  }
}

}  // namespace
}  // namespace streamtest
