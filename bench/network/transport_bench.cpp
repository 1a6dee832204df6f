// Transport throughput and latency over loopback, each next to a plain blocking socket doing
// the same work in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "network/no_reuse_protocol.h"
#include "network/transport.h"

namespace {

using asio::ip::tcp;
using Halvern::Event;
using Halvern::NoReuseProtocol;
using Halvern::Transport;

// Measures how fast 4 MiB blocks reach a counting server and how long a 100-byte echo takes,
// through Transport and through bare asio sockets. Each benchmark starts its own Server, connects
// one client and drives it from the benchmark thread while the server works on another. Bulk runs
// wait until the server's running byte count catches up with what was sent, so delivery is timed
// and not just queuing. The client lives in an inner block because the server's destructor joins a
// thread that ends when the client closes.
const asio::ip::address kLoopback = asio::ip::make_address("127.0.0.1");
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kBulkBytes = 4 * 1024 * 1024;
constexpr std::size_t kMessage = 100;

// Accepts one connection on loopback and serves it on its own thread: either counts what it
// reads (sink) or sends it straight back (echo), until the client closes.
class Server {
 public:
  enum class Mode { kSink, kEcho };

  // Port 0 lets the system pick a free port, which Port() then reports. The acceptor is already
  // listening when the constructor returns, so a client may connect before the thread reaches
  // accept.
  explicit Server(Mode mode) : acceptor_(io_, tcp::endpoint(kLoopback, 0)) {
    thread_ = std::thread([this, mode] { Serve(mode); });
  }
  ~Server() {
    // A client that never connected would leave the thread blocked in accept: connect once to end it.
    if (!accepted_) {
      tcp::socket unblock(io_);
      std::error_code ignored;
      // If the thread accepted a client in the meantime, this connection just waits in the
      // backlog, and a failure changes nothing, so the error is dropped.
      unblock.connect(tcp::endpoint(kLoopback, Port()), ignored);
    }
    thread_.join();
  }

  std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  std::size_t Received() const { return received_.load(std::memory_order_acquire); }

 private:
  void Serve(Mode mode) {
    tcp::socket socket(io_);
    std::error_code ec;
    acceptor_.accept(socket, ec);
    // Set before the error check, so the destructor makes no unblocking connection once accept has
    // returned, even with an error.
    accepted_ = true;
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kChunk]);
    for (;;) {
      const std::size_t n = socket.read_some(asio::buffer(buffer.get(), kChunk), ec);
      if (ec) return;
      if (mode == Mode::kEcho) asio::write(socket, asio::buffer(buffer.get(), n), ec);
      // In sink mode ec is still clear from the read, so this check matters only after an echo
      // write.
      if (ec) return;
      // The release pairs with the acquire load in Received().
      received_.fetch_add(n, std::memory_order_release);
    }
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::atomic<std::size_t> received_{0};
  std::atomic<bool> accepted_{false};
  std::thread thread_;
};

// Polls the event list until the connection is up, and throws on a disconnect or after five
// seconds. Events taken in the same batch are discarded, so call it before sending anything whose
// reply matters.
void WaitConnected(Transport& transport) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (auto events = transport.GetEventList()) {
      for (const auto& ev : *events) {
        if (ev.type == Event::Type::kConnected) return;
        if (ev.type == Event::Type::kDisconnected) throw std::runtime_error("bench: connect failed");
      }
    }
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("bench: connect timed out");
    std::this_thread::yield();
  }
}

// Waits on the total received since the server started, not on one iteration's share, so callers
// pass their own running total: the third 4 MiB pass waits for 12 MiB.
void SpinUntil(const Server& server, std::size_t bytes) {
  while (server.Received() < bytes) std::this_thread::yield();
}

void BM_TransportBulk(benchmark::State& state) {
  Server server(Server::Mode::kSink);
  {
    Transport transport(NoReuseProtocol::Factory());
    transport.Connect(kLoopback, server.Port());
    WaitConnected(transport);
    const core::Bytes chunk(kChunk, 0x5a);
    std::size_t sent = 0;
    for (auto _ : state) {
      // 4 MiB in 64 KiB chunks makes 64 sends per iteration.
      for (std::size_t n = 0; n < kBulkBytes; n += kChunk) transport.Send(chunk);
      sent += kBulkBytes;
      SpinUntil(server, sent);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(sent));
  }
}
// Real time is used because much of the work happens on other threads, which the benchmark
// thread's CPU time would miss.
BENCHMARK(BM_TransportBulk)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same chunks written with blocking calls; the argument is the socket buffer size
// (0 keeps the system's; the transport asks for 8192).
void BM_BlockingSocketBulk(benchmark::State& state) {
  Server server(Server::Mode::kSink);
  {
    asio::io_context io;
    tcp::socket socket(io);
    socket.open(tcp::v4());
    if (state.range(0) > 0) {
      socket.set_option(asio::socket_base::send_buffer_size(static_cast<int>(state.range(0))));
    }
    socket.set_option(tcp::no_delay(true));
    socket.connect(tcp::endpoint(kLoopback, server.Port()));
    const core::Bytes chunk(kChunk, 0x5a);
    std::size_t sent = 0;
    for (auto _ : state) {
      for (std::size_t n = 0; n < kBulkBytes; n += kChunk) asio::write(socket, asio::buffer(chunk));
      sent += kBulkBytes;
      SpinUntil(server, sent);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(sent));
  }
}
BENCHMARK(BM_BlockingSocketBulk)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same chunks as one asynchronous write on a socket with the transport's 8192-byte
// buffers, run to completion on the calling thread (the socket layer without the transport).
void BM_AsyncSocketBulk(benchmark::State& state) {
  Server server(Server::Mode::kSink);
  {
    asio::io_context io;
    tcp::socket socket(io);
    socket.open(tcp::v4());
    socket.set_option(asio::socket_base::send_buffer_size(8192));
    socket.set_option(asio::socket_base::receive_buffer_size(8192));
    socket.set_option(tcp::no_delay(true));
    socket.connect(tcp::endpoint(kLoopback, server.Port()));
    // One buffer serves all iterations; async_write does not copy it, so it must stay alive until
    // run() returns.
    const core::Bytes bulk(kBulkBytes, 0x5a);
    std::size_t sent = 0;
    for (auto _ : state) {
      asio::async_write(socket, asio::buffer(bulk), [](const std::error_code& ec, std::size_t) {
        if (ec) throw std::system_error(ec);
      });
      // run() leaves the context stopped once it is out of work; without the restart the next
      // run() would return at once and write nothing.
      io.restart();
      io.run();
      sent += kBulkBytes;
      SpinUntil(server, sent);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(sent));
  }
}
BENCHMARK(BM_AsyncSocketBulk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransportRoundTrip100(benchmark::State& state) {
  Server server(Server::Mode::kEcho);
  {
    Transport transport(NoReuseProtocol::Factory());
    transport.Connect(kLoopback, server.Port());
    WaitConnected(transport);
    const core::Bytes message(kMessage, 0x42);
    for (auto _ : state) {
      transport.Send(message);
      std::size_t back = 0;
      // Counts bytes, not events, since TCP may deliver the echo in pieces, such as 60 bytes and
      // then 40.
      while (back < kMessage) {
        if (auto events = transport.GetEventList()) {
          for (const auto& ev : *events) back += ev.data.size();
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
}
BENCHMARK(BM_TransportRoundTrip100)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BlockingSocketRoundTrip100(benchmark::State& state) {
  Server server(Server::Mode::kEcho);
  {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(kLoopback, server.Port()));
    // Comes after connect because connect is what opens this socket; an option cannot be set on a
    // closed one.
    socket.set_option(tcp::no_delay(true));
    core::Bytes message(kMessage, 0x42);
    for (auto _ : state) {
      asio::write(socket, asio::buffer(message));
      // Reads the echo into the buffer just sent; the bytes are the same, so the next iteration
      // sends an unchanged message.
      asio::read(socket, asio::buffer(message));
    }
  }
}
BENCHMARK(BM_BlockingSocketRoundTrip100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
