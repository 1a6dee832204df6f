// Many connect/disconnect cycles: nothing may be left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <asio/ip/address.hpp>

#include "loopback_server.h"
#include "network/no_reuse_protocol.h"
#include "network/transport.h"
#include "test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace nettest {
namespace {

using Halvern::NoReuseProtocol;
using Halvern::Transport;
using namespace std::chrono_literals;

// Eight lanes of 1250 cycles make the 10,000, and the counts taken before the lanes start are the
// baseline for the leak checks after they are joined.
TEST(TransportCycles, TenThousandConnectDisconnectCyclesLeaveNothingBehind) {
  // Lanes of transports run side by side; each cycle waits for its kConnected and kDisconnected.
  constexpr int kLanes = 8;
  constexpr int kCyclesPerLane = 1250;
  const auto address = asio::ip::make_address("127.0.0.1");
  LoopbackServer server(address);
  // Read after the server is constructed, so the threads and sockets it holds by now are in the
  // baseline too.
  const std::size_t threadsBefore = ThreadCount();
  const std::size_t socketsBefore = SocketCount();
  const auto start = std::chrono::steady_clock::now();
  // One deadline for the whole run, not one per cycle.
  const auto deadline = start + 50s;
  std::atomic<int> cycles{0};
  std::atomic<bool> timedOut{false};

  std::vector<std::thread> lanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    lanes.emplace_back([&] {
      // Local to the lane's thread, so it is destroyed before join returns, also when the lane
      // gives up early. The thread count below relies on that.
      Transport transport(NoReuseProtocol::Factory());
      std::size_t connected = 0;
      std::size_t disconnected = 0;
      // The counter is taken by reference because the loop itself raises it through connected and
      // disconnected. Both kinds are counted in every list, so an event that comes during the
      // other wait is not lost. The time is checked only when no list is ready, and one lane's
      // time-out ends the others through timedOut.
      const auto waitUntil = [&](const std::size_t& counter, std::size_t target) {
        while (counter < target) {
          if (auto list = transport.GetEventList()) {
            for (const auto& ev : *list) {
              connected += ev.type == Type::kConnected ? 1 : 0;
              disconnected += ev.type == Type::kDisconnected ? 1 : 0;
            }
          } else if (std::chrono::steady_clock::now() > deadline || timedOut) {
            timedOut = true;
            return false;
          } else {
            std::this_thread::sleep_for(100us);
          }
        }
        return true;
      };
      // The counters are never reset, so cycle i waits for a total of i events of each kind.
      for (std::size_t i = 1; i <= kCyclesPerLane; ++i) {
        transport.Connect(address, server.Port());
        if (!waitUntil(connected, i)) return;
        transport.Disconnect();
        if (!waitUntil(disconnected, i)) return;
        ++cycles;
      }
    });
  }
  for (auto& lane : lanes) lane.join();
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d cycles in %.1f s\n", cycles.load(), seconds);

  EXPECT_FALSE(timedOut) << "cycles did not finish in time";
  EXPECT_EQ(cycles, kLanes * kCyclesPerLane);
  EXPECT_EQ(ThreadCount(), threadsBefore);
  // The server may still be accepting connections that the client has already closed.
  ASSERT_TRUE(Eventually([&] {
    // Both ends of each connection live in this process, so the socket count can match the
    // baseline only after the server has closed its peers.
    return server.AcceptedPeers() == static_cast<std::size_t>(kLanes * kCyclesPerLane) && server.OpenPeers() == 0;
  })) << server.AcceptedPeers() << " accepted, " << server.OpenPeers() << " open";
  EXPECT_EQ(SocketCount(), socketsBefore);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory leaked";
#endif
}

}  // namespace
}  // namespace nettest
