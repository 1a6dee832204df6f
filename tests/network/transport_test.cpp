// The transport against real loopback servers, over IPv4 and IPv6.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <asio/ip/address.hpp>

#include "loopback_server.h"
#include "network/no_reuse_protocol.h"
#include "network/transport.h"
#include "test_protocols.h"
#include "test_support.h"

namespace nettest {
namespace {

using Halvern::LogLevel;
using Halvern::NoReuseProtocol;
using Halvern::Transport;
using namespace std::chrono_literals;

core::Bytes B(std::string_view text) { return core::Bytes(text.begin(), text.end()); }

// The collector keeps a reference to the transport, so the transport must outlive every poll. The
// tests declare it first for that reason.
EventCollector Collect(Transport& transport) {
  return EventCollector([&transport] { return transport.GetEventList(); });
}

// Connects, then waits for the transport's nth kConnected and the server's matching peer;
// null if either does not come.
std::shared_ptr<LoopbackServer::Peer> ConnectPeer(Transport& transport, EventCollector& events,
                                                  LoopbackServer& server, std::size_t nth = 1) {
  // nth counts from 1 and over all events collected so far, while the server's peers count from 0:
  // the second connection is nth 2 and peer 1. The match holds as long as this transport makes all
  // the connections to the server.
  transport.Connect(server.Address(), server.Port());
  if (!events.WaitCount(Type::kConnected, nth)) return nullptr;
  return server.WaitPeer(nth - 1);
}

class TransportTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    address_ = asio::ip::make_address(GetParam());
    // A skip in SetUp also keeps the test body from running, so the IPv6 half of the suite drops
    // out on machines without it.
    if (address_.is_v6() && !Ipv6LoopbackAvailable()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  }

  asio::ip::address address_;
};

TEST_P(TransportTest, SendsDuringAWriteLeaveAsOneWriteInCallOrder) {
  // The peer reads nothing at first and keeps a small window, so the first write stays in flight.
  LoopbackServer server(address_, {.receiveBufferSize = 4096, .readOnAccept = false});
  auto record = std::make_shared<RecordingProtocol::Record>();
  Transport transport(RecordingProtocol::Factory(record));
  auto events = Collect(transport);
  auto peer = ConnectPeer(transport, events, server);
  ASSERT_TRUE(peer);

  // 2 << 20 is 2,097,152 bytes against a receive buffer of 4096, far more than the unread peer
  // takes in.
  const std::string big(2 << 20, 'a');
  transport.Send(B(big));
  // The first write must have started before the small sends, or they could leave together with it
  // and the count of two writes below would not hold.
  ASSERT_TRUE(Eventually([&] { return record->Writes().size() == 1; }));
  transport.Send(B("one,"));
  transport.Send(B("two,"));
  transport.Send(B("three"));
  // That no second write starts can only be seen by giving it time to happen.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(record->Writes().size(), 1u) << "a second write started before the first completed";

  // Reading lets the big write complete, and the 4 + 4 + 5 bytes queued behind it then go out as a
  // single write of 13.
  peer->StartReading();
  const std::string expected = big + "one,two,three";
  ASSERT_TRUE(peer->WaitReceived(expected.size()));
  const auto writes = record->Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].size(), big.size());
  EXPECT_EQ(writes[1], "one,two,three");
  // Comparing inside EXPECT_TRUE keeps two megabytes of text out of the failure message.
  EXPECT_TRUE(peer->Received() == expected) << "bytes on the wire out of call order";

  events.Settle(30ms);
  // The transport takes in write completions itself; the caller sees only kConnected here.
  EXPECT_EQ(events.Count(Type::kWriteCompleted), 0u);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::kConnected});
}

TEST_P(TransportTest, SendBeforeTheHandshakeWaitsForIt) {
  struct Case {
    std::string answer;
    bool accepted;
  };
  // The accepting answer carries application data right behind its newline, in the same write.
  // Those bytes must come out as received data and not be swallowed with the handshake. The
  // refusing answer must keep the payload from leaving at all.
  for (const Case& c : {Case{"OK\nfirst", true}, Case{"NO\n", false}}) {
    SCOPED_TRACE(c.answer);
    LoopbackServer server(address_);
    Transport transport(HandshakeProtocol::Factory());
    auto events = Collect(transport);
    // Sent even before Connect, so the bytes have to wait for both the connection and the
    // handshake.
    transport.Send(B("payload"));
    transport.Connect(address_, server.Port());
    auto peer = server.WaitPeer(0);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(peer->WaitReceived(5));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(peer->Received(), "HELLO") << "application data left before the handshake";

    peer->Write(c.answer);
    if (c.accepted) {
      // 12 is the 5 bytes of HELLO plus the 7 of the payload.
      ASSERT_TRUE(peer->WaitReceived(12));
      EXPECT_EQ(peer->Received(), "HELLOpayload");
      ASSERT_TRUE(events.WaitFor([&](const EventList&) { return events.Received() == "first"; }));
      // Types() merges neighbouring chunks, so this holds even if "first" arrives in pieces.
      EXPECT_EQ(events.Types(), (std::vector<Type>{Type::kConnected, Type::kReadCompleted}));
    } else {
      ASSERT_TRUE(events.WaitCount(Type::kReuseFailed, 1));
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(peer->Received(), "HELLO");
      EXPECT_EQ(events.Types(), (std::vector<Type>{Type::kConnected, Type::kReuseFailed}));
    }
  }
}

TEST_P(TransportTest, PeerCloseGivesExactlyOneDisconnected) {
  LoopbackServer server(address_);
  Transport transport(NoReuseProtocol::Factory());
  auto events = Collect(transport);
  auto peer = ConnectPeer(transport, events, server);
  ASSERT_TRUE(peer);

  peer->Close();
  ASSERT_TRUE(events.WaitCount(Type::kDisconnected, 1));
  // Disconnecting a connection that the peer has already ended must not add a second
  // kDisconnected; Settle leaves time for one to show up.
  transport.Disconnect();
  events.Settle(50ms);
  EXPECT_EQ(events.Types(), (std::vector<Type>{Type::kConnected, Type::kDisconnected}));

  // Bytes sent while the connection is down leave on the next one.
  transport.Send(B("later"));
  transport.Connect(address_, server.Port());
  auto next = server.WaitPeer(1);
  ASSERT_TRUE(next);
  ASSERT_TRUE(next->WaitReceived(5));
  EXPECT_EQ(next->Received(), "later");
}

TEST_P(TransportTest, SendingResumesAfterTheConnectionIsLostMidWrite) {
  LoopbackServer server(address_, {.receiveBufferSize = 4096, .readOnAccept = false});
  Transport transport(NoReuseProtocol::Factory());
  auto events = Collect(transport);
  auto lost = ConnectPeer(transport, events, server);
  ASSERT_TRUE(lost);
  // The peer reads nothing, so most of these bytes are still unsent when it closes.
  transport.Send(B(std::string(2 << 20, 'x')));
  std::this_thread::sleep_for(50ms);
  // Closing with unread data resets the connection under the pending write.
  lost->Close();
  ASSERT_TRUE(events.WaitCount(Type::kDisconnected, 1));

  transport.Send(B("after"));
  transport.Connect(address_, server.Port());
  auto next = server.WaitPeer(1);
  ASSERT_TRUE(next);
  next->StartReading();
  ASSERT_TRUE(next->WaitReceived(5));
  // An exact match: the queue is usable again, and the rest of the lost write is not sent ahead of
  // the new bytes.
  EXPECT_EQ(next->Received(), "after");
}

TEST_P(TransportTest, LateCompletionsOfAReplacedConnectionDoNotReachTheNewOne) {
  LoopbackServer server(address_);
  Transport transport(NoReuseProtocol::Factory());
  auto events = Collect(transport);
  auto old = ConnectPeer(transport, events, server);
  ASSERT_TRUE(old);

  // Reads of the old connection are completing while it is replaced.
  old->Write(std::string(256 << 10, 'o'));
  // Connect is called with the old connection still up, so the transport has to close that one
  // itself. The event orders below expect its kDisconnected before the second kConnected.
  auto current = ConnectPeer(transport, events, server, 2);
  ASSERT_TRUE(current);
  current->Write("new");
  // Everything from this index on belongs to the new connection. The index is valid because
  // ConnectPeer has already waited for the second kConnected.
  const std::size_t second = events.IndexOf(Type::kConnected, 2);
  ASSERT_TRUE(events.WaitFor([&](const EventList&) { return events.Received(second).size() >= 3; }));
  transport.Send(B("to-new"));
  ASSERT_TRUE(current->WaitReceived(6));
  EXPECT_EQ(current->Received(), "to-new");
  EXPECT_TRUE(old->WaitClosed());

  events.Settle(50ms);
  // After the settling time a single late 'o' from the old connection would break this match.
  EXPECT_EQ(events.Received(second), "new");
  const auto types = events.Types();
  // Both orders are right: they differ only in whether some of the old data was collected before
  // the replacement.
  const std::vector<Type> direct{Type::kConnected, Type::kDisconnected, Type::kConnected, Type::kReadCompleted};
  const std::vector<Type> afterOldData{Type::kConnected, Type::kReadCompleted, Type::kDisconnected,
                                       Type::kConnected, Type::kReadCompleted};
  EXPECT_TRUE(types == direct || types == afterOldData) << "unexpected event order";
}

TEST_P(TransportTest, DisposeWhileConnectedStopsEverything) {
  LoopbackServer server(address_);
  // Taken with the server up but no transport yet, so the differences below come from the
  // transport and its connection.
  const std::size_t threadsBefore = ThreadCount();
  const std::size_t socketsBefore = SocketCount();
  auto transport = std::make_unique<Transport>(NoReuseProtocol::Factory());
  EXPECT_EQ(ThreadCount(), threadsBefore + 2) << "a worker and a completion thread";
  auto events = Collect(*transport);
  auto peer = ConnectPeer(*transport, events, server);
  ASSERT_TRUE(peer);
  peer->Write("unclaimed");
  std::this_thread::sleep_for(20ms);

  transport->Dispose();
  EXPECT_EQ(ThreadCount(), threadsBefore);
  EXPECT_TRUE(peer->WaitClosed());
  // The server's end of the connection counts as well and closes in its own time, hence the wait.
  EXPECT_TRUE(Eventually([&] { return SocketCount() == socketsBefore; }));
  // "unclaimed" was written after the last poll, so it was not collected before Dispose; nothing
  // may be handed out now.
  EXPECT_FALSE(transport->GetEventList().has_value());
  EXPECT_THROW(transport->Send(B("x")), std::logic_error);
  // Close after Dispose must return normally, and the destructor still follows it.
  transport->Close();
}

TEST_P(TransportTest, ConnectToAClosedPortGivesOnlyDisconnected) {
  // Declared before the transport and so destroyed after it, which keeps the capture registered
  // for the transport's whole life.
  LogCapture log;
  const std::uint16_t port = ClosedPort(address_);
  Transport transport(NoReuseProtocol::Factory());
  auto events = Collect(transport);
  transport.Connect(address_, port);
  ASSERT_TRUE(events.WaitCount(Type::kDisconnected, 1));
  events.Settle(50ms);
  EXPECT_EQ(events.Types(), std::vector<Type>{Type::kDisconnected});
  // Exactly one warning: a refused connect is reported once and is not an error.
  EXPECT_EQ(log.Count(LogLevel::Warn, {"ConnectCallback"}), 1u);
}

TEST_P(TransportTest, AFaultWhileDispatchingIsLoggedAndClosesTheConnection) {
  LogCapture log;
  LoopbackServer server(address_);
  Transport transport(FaultyProtocol::Factory());
  auto events = Collect(transport);
  auto hostile = ConnectPeer(transport, events, server);
  ASSERT_TRUE(hostile);
  hostile->Write("BAD frame");
  ASSERT_TRUE(events.WaitCount(Type::kDisconnected, 1));
  EXPECT_TRUE(hostile->WaitClosed());
  EXPECT_EQ(events.Received(), "");
  // Both fragments must stand in the same line, so the entry names the place as well as the cause.
  EXPECT_EQ(log.Count(LogLevel::Error, {"DispatchEventList", "malformed frame from server"}), 1u);

  // The worker is still running: the next connection works.
  auto next = ConnectPeer(transport, events, server, 2);
  ASSERT_TRUE(next);
  next->Write("good");
  // Received() spans both connections, so this also shows that nothing of the bad frame was passed
  // on.
  ASSERT_TRUE(events.WaitFor([&](const EventList&) { return events.Received() == "good"; }));
}

// Test names may not contain colons or dots, so the address cannot serve as one. The parameter is
// a char pointer, and the std::string makes the comparison one of text.
INSTANTIATE_TEST_SUITE_P(Loopback, TransportTest, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& test) { return std::string(test.param) == "::1" ? "IPv6" : "IPv4"; });

}  // namespace
}  // namespace nettest
