// 10 MB each way through the echo server while it cuts the connection at 100 random points:
// every byte must arrive exactly once and in order, checked byte by byte and by SHA-1 on both
// sides. The client keeps at most 32 KiB unanswered, well inside both sides' 64 KiB resend
// buffers, as an application with small messages does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "core/digest.h"
#include "core/hex.h"
#include "devserver/dev_server.h"
#include "stream_test_support.h"
#include "transfer_checks.h"

namespace streamtest {
namespace {

constexpr std::size_t kTotal = 10 * 1024 * 1024;
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kWindow = 32 * 1024;
constexpr std::uint32_t kCuts = 100;
constexpr auto kTimeLimit = std::chrono::seconds(50);

// The same pseudo-random bytes for whoever asks with the same seed.
class Pattern {
 public:
  explicit Pattern(std::uint32_t seed) : random_(seed) {}
  core::Bytes Next(std::size_t size) {
    core::Bytes out(size);
    for (auto& b : out) b = static_cast<std::uint8_t>(random_() >> 24);
    return out;
  }

 private:
  std::mt19937 random_;
};

TEST(StreamTransferTest, TenMegabytesBothWaysThroughAHundredCuts) {
  devserver::DevServer server(CuttingEchoOptions(kTotal, kCuts, 20240611));
  server.Start();

  Client client;
  client.Connect(server);
  Pattern outgoing(7);
  Pattern expected(7);
  core::Hasher sentDigest(core::HashKind::Sha1);
  core::Hasher receivedDigest(core::HashKind::Sha1);
  std::size_t sent = 0;
  std::size_t received = 0;
  std::size_t reconnects = 0;

  const auto start = std::chrono::steady_clock::now();
  while (received < kTotal && std::chrono::steady_clock::now() - start < kTimeLimit) {
    while (sent < kTotal && sent - received < kWindow) {
      const core::Bytes chunk = outgoing.Next(std::min(kChunk, kTotal - sent));
      sentDigest.Update(chunk);
      sent += chunk.size();
      client.transport.Send(chunk);
    }
    bool idle = true;
    while (auto list = client.transport.GetEventList()) {
      idle = false;
      for (const auto& ev : *list) {
        ASSERT_NE(ev.type, Type::kReuseFailed) << "after " << received << " bytes";
        if (ev.type == Type::kDisconnected) {
          ++reconnects;
          client.Connect(server);
        }
        if (ev.type != Type::kReadCompleted) continue;
        ASSERT_LE(received + ev.data.size(), sent) << "more came back than was sent";
        const core::Bytes want = expected.Next(ev.data.size());
        ASSERT_EQ(ev.data, want) << "stream differs within bytes " << received << " to " << received + ev.data.size();
        receivedDigest.Update(ev.data);
        received += ev.data.size();
      }
    }
    if (idle) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(received, kTotal) << "in " << seconds << " s, after " << reconnects << " reconnections";

  const std::string sentSha1 = core::ToHex(sentDigest.Final());
  const std::string receivedSha1 = core::ToHex(receivedDigest.Final());
  EXPECT_EQ(sentSha1, receivedSha1);
  const auto report = server.Stop();
  ExpectOneResumedEchoSession(report, kTotal, sentSha1, receivedSha1, kCuts);
  EXPECT_EQ(reconnects, kCuts);
  std::cout << "10 MB each way through " << report.cuts << " cuts in " << seconds << " s\n";
}

}  // namespace
}  // namespace streamtest
