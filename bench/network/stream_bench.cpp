// The encrypted stream over loopback next to the plain transport in the same run: bulk
// throughput, small-message round trips, and the time from a connect request to data flowing
// (a resumed session, a new session, a plain connection). The encrypted side talks to the dev
// server; the plain side to a minimal server that does the same work without the protocol. The
// protocol's own cost is measured in memory next to a memcpy.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include "core/saturate.h"
#include "devserver/dev_server.h"
#include "network/dh64.h"
#include "network/handshake_packet.h"
#include "network/handshake_text.h"
#include "network/no_reuse_protocol.h"
#include "network/tarvit_protocol.h"
#include "network/transport.h"

namespace {

using asio::ip::tcp;
using Halvern::Event;
using Halvern::Transport;

const asio::ip::address kLoopback = asio::ip::make_address("127.0.0.1");
constexpr std::size_t kChunk = 16 * 1024;
constexpr std::size_t kBulkBytes = 4 * 1024 * 1024;
constexpr std::size_t kMessage = 100;

// Echoes or swallows, counting what arrives; shared by the dev server's handler and the plain server.
struct Counter {
  std::atomic<std::size_t> received{0};
};

class CountingHandler final : public devserver::StreamHandler {
 public:
  CountingHandler(Counter& counter, bool echo) : counter_(counter), echo_(echo) {}
  void OnData(devserver::SessionChannel& session, std::span<const std::uint8_t> data) override {
    if (echo_) session.Send(data);
    counter_.received.fetch_add(data.size(), std::memory_order_release);
  }

 private:
  Counter& counter_;
  bool echo_;
};

// The dev server with a counting handler.
class StreamServer {
 public:
  explicit StreamServer(bool echo)
      : server_(Options(), [this, echo] { return std::make_unique<CountingHandler>(counter, echo); }) {
    server_.Start();
  }
  std::uint16_t Port() const { return server_.Port(); }
  static Halvern::ReuseProtocolFactory Protocol() { return Halvern::TarvitProtocol::Factory(); }

  Counter counter;

 private:
  static devserver::DevServerOptions Options() {
    devserver::DevServerOptions options;
    options.ipv6 = false;
    options.maxSeconds = 600;
    return options;
  }
  devserver::DevServer server_;
};

// The same without the protocol: accepts any number of connections and echoes or swallows.
class PlainServer {
 public:
  explicit PlainServer(bool echo) : acceptor_(io_, tcp::endpoint(kLoopback, 0)), echo_(echo) {
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  ~PlainServer() {
    io_.stop();
    thread_.join();
  }
  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  static Halvern::ReuseProtocolFactory Protocol() { return Halvern::NoReuseProtocol::Factory(); }

  Counter counter;

 private:
  struct Peer {
    explicit Peer(tcp::socket s) : socket(std::move(s)) {}
    tcp::socket socket;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(64 * 1024);
  };

  void Accept() {
    acceptor_.async_accept([this](const std::error_code& ec, tcp::socket socket) {
      if (ec) return;
      socket.set_option(tcp::no_delay(true));
      Read(std::make_shared<Peer>(std::move(socket)));
      Accept();
    });
  }

  void Read(const std::shared_ptr<Peer>& peer) {
    peer->socket.async_read_some(asio::buffer(peer->buffer), [this, peer](const std::error_code& ec, std::size_t n) {
      if (ec) return;
      counter.received.fetch_add(n, std::memory_order_release);
      if (!echo_) {
        Read(peer);
        return;
      }
      asio::async_write(peer->socket, asio::buffer(peer->buffer.data(), n),
                        [this, peer](const std::error_code& wec, std::size_t) {
                          if (!wec) Read(peer);
                        });
    });
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  bool echo_;
  std::thread thread_;
};

// Takes events until one of the type arrives; returns the bytes received meanwhile.
std::size_t WaitFor(Transport& transport, Event::Type type) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::size_t bytes = 0;
  for (;;) {
    if (auto events = transport.GetEventList()) {
      for (const auto& ev : *events) {
        bytes += ev.data.size();
        if (ev.type == type) return bytes;
        if (ev.type == Event::Type::kReuseFailed) throw std::runtime_error("bench: resumption refused");
      }
    }
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("bench: timed out");
    std::this_thread::yield();
  }
}

// Waits for count bytes of echo.
void WaitEcho(Transport& transport, std::size_t count) {
  std::size_t back = 0;
  while (back < count) {
    if (auto events = transport.GetEventList()) {
      for (const auto& ev : *events) back += ev.data.size();
    } else {
      std::this_thread::yield();
    }
  }
}

// Connects and waits until data flows (one byte echoed), so the handshake is behind us.
void ConnectAndFlow(Transport& transport, std::uint16_t port) {
  transport.Connect(kLoopback, port);
  transport.Send(core::Bytes{1});
  WaitFor(transport, Event::Type::kReadCompleted);
}

template <typename Server>
void BM_Bulk(benchmark::State& state) {
  Server server(false);
  Transport transport(Server::Protocol());
  transport.Connect(kLoopback, server.Port());
  WaitFor(transport, Event::Type::kConnected);
  const core::Bytes chunk(kChunk, 0x5a);
  std::size_t sent = 0;
  for (auto _ : state) {
    for (std::size_t n = 0; n < kBulkBytes; n += kChunk) transport.Send(chunk);
    sent += kBulkBytes;
    while (server.counter.received.load(std::memory_order_acquire) < sent) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sent));
}
BENCHMARK(BM_Bulk<StreamServer>)->Name("BM_Bulk/encrypted")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bulk<PlainServer>)->Name("BM_Bulk/plain")->Unit(benchmark::kMillisecond)->UseRealTime();

template <typename Server>
void BM_RoundTrip100(benchmark::State& state) {
  Server server(true);
  Transport transport(Server::Protocol());
  ConnectAndFlow(transport, server.Port());
  const core::Bytes message(kMessage, 0x42);
  for (auto _ : state) {
    transport.Send(message);
    WaitEcho(transport, kMessage);
  }
}
BENCHMARK(BM_RoundTrip100<StreamServer>)->Name("BM_RoundTrip100/encrypted")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RoundTrip100<PlainServer>)->Name("BM_RoundTrip100/plain")->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the connect request after a lost connection to the first byte echoed on the new one.
// resume: the encrypted session is resumed (proof, counts, resend); new: a fresh transport
// agrees a new session (key exchange); plain: a plain connection.
enum class ConnectKind { kResume, kNewSession, kPlain };

template <ConnectKind kind>
void BM_ConnectToData(benchmark::State& state) {
  using Server = std::conditional_t<kind == ConnectKind::kPlain, PlainServer, StreamServer>;
  Server server(true);
  auto transport = std::make_unique<Transport>(Server::Protocol());
  ConnectAndFlow(*transport, server.Port());
  for (auto _ : state) {
    state.PauseTiming();
    if (kind == ConnectKind::kResume) {
      transport->Disconnect();
      WaitFor(*transport, Event::Type::kDisconnected);
    } else {
      transport = std::make_unique<Transport>(Server::Protocol());
    }
    state.ResumeTiming();
    ConnectAndFlow(*transport, server.Port());
  }
}
BENCHMARK(BM_ConnectToData<ConnectKind::kResume>)->Name("BM_ConnectToData/resume")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConnectToData<ConnectKind::kNewSession>)->Name("BM_ConnectToData/new_session")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConnectToData<ConnectKind::kPlain>)->Name("BM_ConnectToData/plain")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The protocol's work per chunk in memory: encrypt, count, keep for resending; then decrypt.
void BM_ProtocolChunk(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  std::vector<core::Bytes> wire;
  Halvern::TarvitProtocol client(65536, [&](core::Bytes bytes) {
    wire.push_back(std::move(bytes));
    return true;
  }, [] {});
  // A session with a server that is just the formulas.
  client.OnConnected(true);
  const std::uint64_t serverKey = Halvern::DH64::RandomPrivateKey();
  client.ProcessRecvData(Halvern::HandshakePacket::Frame(
      "1\n" + Halvern::HandshakeText::EncodeKey(Halvern::DH64::PublicKey(serverKey))));
  const core::Bytes chunk(size, 0x33);
  for (auto _ : state) {
    core::Bytes out = client.ProcessSendData(chunk);
    auto in = client.ProcessRecvData(std::move(out));
    benchmark::DoNotOptimize(in);
  }
  state.SetBytesProcessed(state.iterations() * core::SaturatingCast<std::int64_t>(size));
}
BENCHMARK(BM_ProtocolChunk)->Arg(100)->Arg(8192)->Arg(65536);

// Baseline: copying the chunk twice, as the protocol makes two new buffers.
void BM_CopyChunk(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const core::Bytes chunk(size, 0x33);
  for (auto _ : state) {
    core::Bytes out(chunk);
    core::Bytes in(out);
    benchmark::DoNotOptimize(in);
  }
  state.SetBytesProcessed(state.iterations() * core::SaturatingCast<std::int64_t>(size));
}
BENCHMARK(BM_CopyChunk)->Arg(100)->Arg(8192)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
