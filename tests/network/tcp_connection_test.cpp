// The TCP connection on its own: replacing clients and ordered writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <asio/ip/address.hpp>

#include "loopback_server.h"
#include "network/tcp_connection.h"
#include "test_support.h"

namespace nettest {
namespace {

using Halvern::TcpConnection;
using namespace std::chrono_literals;

// Runs the TCP connection against a loopback server, once per address family. The connection
// queues events, which a collector fetches through GetEventList while the test waits for a given
// count. Before exact counts are compared, the test lets events settle, so a surplus one would
// still be noticed.
class TcpConnectionTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    address_ = asio::ip::make_address(GetParam());
    // A skip in SetUp also keeps the test body from running.
    if (address_.is_v6() && !Ipv6LoopbackAvailable()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  }

  asio::ip::address address_;
};

TEST_P(TcpConnectionTest, RapidReconnectsLeaveOnlyTheLastClientLive) {
  LoopbackServer server(address_);
  TcpConnection connection(8192);
  // Declared after `connection`, which it captures by reference, so it is destroyed first.
  EventCollector events([&] { return connection.GetEventList(); });
  constexpr int kConnects = 20;
  for (int i = 0; i < kConnects; ++i) connection.Connect(address_, server.Port());
  ASSERT_TRUE(events.WaitCount(Type::kConnected, 1));
  events.Settle(100ms);

  // Each replaced client reports its end once; a client connects at most once and never after
  // its successor exists, so the last event is the live one's kConnected.
  EXPECT_EQ(events.Count(Type::kDisconnected), static_cast<std::size_t>(kConnects - 1));
  const auto types = events.Types();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.back(), Type::kConnected);
  // Two kConnected in a row would mean a client was replaced without its end being reported in
  // between.
  for (std::size_t i = 1; i < types.size(); ++i) {
    EXPECT_FALSE(types[i] == Type::kConnected && types[i - 1] == Type::kConnected) << "at " << i;
  }
  EXPECT_TRUE(connection.Connected());

  ASSERT_TRUE(connection.Send(core::Bytes{'p', 'i', 'n', 'g'}));
  // The server may also have accepted clients that were replaced, so the live one's index is
  // unknown and each peer is searched.
  ASSERT_TRUE(Eventually([&] {
    for (const auto& peer : server.Peers()) {
      if (peer->Received() == "ping") return true;
    }
    return false;
  }));
  EXPECT_TRUE(Eventually([&] { return server.OpenPeers() == 1; }));
}

TEST_P(TcpConnectionTest, WritesLeaveWholeAndInCallOrder) {
  LoopbackServer server(address_);
  TcpConnection connection(8192);
  EventCollector events([&] { return connection.GetEventList(); });
  // The refused byte must not be queued either: the received text below starts with 'A'.
  EXPECT_FALSE(connection.Send(core::Bytes{'x'})) << "sent without a connection";
  connection.Connect(address_, server.Port());
  ASSERT_TRUE(events.WaitCount(Type::kConnected, 1));
  auto peer = server.WaitPeer(0);
  ASSERT_TRUE(peer);

  // Buffers of growing size, each filled with its own letter, issued without waiting.
  constexpr int kBuffers = 40;
  std::string expected;
  // Sizes run from 1000 to 118000 bytes, 2380000 in total. Letters repeat after 26 buffers, but
  // neighbours always differ.
  for (int i = 0; i < kBuffers; ++i) {
    const std::string chunk(static_cast<std::size_t>(1000 + i * 3000), static_cast<char>('A' + i % 26));
    expected += chunk;
    ASSERT_TRUE(connection.Send(core::Bytes(chunk.begin(), chunk.end())));
  }
  ASSERT_TRUE(peer->WaitReceived(expected.size()));
  // Comparing inside EXPECT_TRUE keeps megabytes of text out of a failure message.
  EXPECT_TRUE(peer->Received() == expected) << "buffers interleaved or reordered on the wire";
  ASSERT_TRUE(events.WaitCount(Type::kWriteCompleted, kBuffers));
  // Gives a surplus completion time to appear before the exact count.
  events.Settle(30ms);
  EXPECT_EQ(events.Count(Type::kWriteCompleted), static_cast<std::size_t>(kBuffers));
}

// Test names allow no dots or colons, so the addresses are mapped to names. The parameter is a
// char pointer; converting it to std::string compares the text, not the address.
INSTANTIATE_TEST_SUITE_P(Loopback, TcpConnectionTest, ::testing::Values("127.0.0.1", "::1"),
                         [](const auto& test) { return std::string(test.param) == "::1" ? "IPv6" : "IPv4"; });

}  // namespace
}  // namespace nettest
