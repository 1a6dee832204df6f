/*
 * Runs the game server on one asio event loop in a thread of its own and lets other threads steer
 * it. Start binds the loopback addresses, starts the content service if one is asked for, queues
 * the accepts, the time limit and the signal wait, and launches the thread last. From then on the
 * stream server is reached through tasks posted to that loop, so it needs no lock here; the mutex
 * guards just the stopped flag. Shutdown ends the serving but leaves the loop idling, and Stop
 * collects the final report, lets the loop run out and joins the thread.
 */
#include "devserver/dev_server.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/post.hpp>
#include <asio/signal_set.hpp>
#include <asio/steady_timer.hpp>

#include "devserver/server_connection.h"
#include "devserver/stream_server.h"

namespace devserver {

using asio::ip::tcp;

struct DevServer::Impl {
  Impl(DevServerOptions o, HandlerFactory handlers)
      : options(std::move(o)),
        work(asio::make_work_guard(io)),
        stream(options, handlers ? std::move(handlers) : HandlerByName(options.handler)),
        limit(io),
        signals(io) {}

  void Bind();
  bool TryBind(std::uint16_t port);
  void Accept(tcp::acceptor& acceptor);
  // On the server's thread: stop listening and close everything; the thread keeps running
  // (idle) until Stop.
  void Shutdown();
  template <typename Result, typename Task>
  Result OnServerThread(Task task);

  DevServerOptions options;
  // Before everything that holds sockets or timers, so that it is destroyed after them.
  asio::io_context io;
  // Keeps io.run() from returning when nothing is pending, so that the loop still takes tasks
  // after Shutdown; Stop resets it to let the thread end.
  asio::executor_work_guard<asio::io_context::executor_type> work;
  StreamServer stream;
  // Held by pointer because a pending accept handler keeps a reference to its acceptor, which must
  // not move.
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  std::vector<asio::ip::address> addresses;
  std::uint16_t port = 0;
  asio::steady_timer limit;
  asio::signal_set signals;
  bool handleSignals = false;
  std::uint64_t connectionNumber = 0;
  std::thread thread;
  bool started = false;
  std::unique_ptr<ContentServer> content;

  std::mutex mutex;
  std::condition_variable stoppedChanged;
  bool stopped = false;
  std::optional<ServerReport> finalReport;
};

bool DevServer::Impl::TryBind(std::uint16_t wanted) {
  acceptors.clear();
  addresses.clear();
  std::uint16_t chosen = wanted;
  std::vector<asio::ip::address> candidates;
  if (options.ipv4) candidates.push_back(asio::ip::make_address("127.0.0.1"));
  if (options.ipv6) candidates.push_back(asio::ip::make_address("::1"));
  for (const auto& address : candidates) {
    auto acceptor = std::make_unique<tcp::acceptor>(io);
    const tcp::endpoint endpoint(address, chosen);
    std::error_code ec;
    acceptor->open(endpoint.protocol(), ec);
    if (!ec && address.is_v6()) acceptor->set_option(asio::ip::v6_only(true), ec);
    if (!ec) acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      // A machine without an IPv6 loopback still serves IPv4 when both were asked for.
      if (address.is_v6() && !acceptors.empty() && ec == std::errc::address_not_available) continue;
      // The port the system gave on the first address is taken on the second: try another.
      if (wanted == 0 && !acceptors.empty() && ec == asio::error::address_in_use) return false;
      throw std::runtime_error("cannot listen on " + address.to_string() + " port " + std::to_string(chosen) + ": " +
                               ec.message());
    }
    chosen = acceptor->local_endpoint().port();
    acceptors.push_back(std::move(acceptor));
    addresses.push_back(address);
  }
  port = chosen;
  return true;
}

void DevServer::Impl::Bind() {
  // The repetition matters only for port 0, where each try asks the system for a port again; with
  // a fixed port the first TryBind returns true or throws.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (TryBind(options.port)) return;
  }
  throw std::runtime_error("cannot find a port free on every loopback address");
}

// Takes one connection and then queues itself again, so one accept at a time is pending per
// acceptor. Closing the acceptor completes the wait with operation_aborted, which ends the chain.
void DevServer::Impl::Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept([this, &acceptor](const std::error_code& ec, tcp::socket socket) {
    if (ec) {
      if (ec != asio::error::operation_aborted && acceptor.is_open()) Accept(acceptor);
      return;
    }
    std::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    stream.OnAccepted(std::make_shared<ServerConnection>(std::move(socket), ++connectionNumber));
    Accept(acceptor);
  });
}

// The time limit, a signal and Stop can each lead here; the flag lets just the first call do the
// work. The cancelled timer and signal waits come back with an error code, which makes their
// handlers do nothing.
void DevServer::Impl::Shutdown() {
  {
    std::lock_guard lock(mutex);
    if (stopped) return;
    stopped = true;
  }
  std::error_code ignored;
  for (auto& acceptor : acceptors) acceptor->close(ignored);
  limit.cancel();
  signals.cancel(ignored);
  stream.CloseAll();
  stoppedChanged.notify_all();
}

// Posts the task to the event loop and blocks until it has run; an exception from the task comes
// out of get(). It must not be called on the server's thread, which would wait for itself, nor
// once the loop has ended, when nothing would run the task.
template <typename Result, typename Task>
Result DevServer::Impl::OnServerThread(Task task) {
  std::packaged_task<Result()> packaged(std::move(task));
  auto result = packaged.get_future();
  asio::post(io, [&packaged] { packaged(); });
  return result.get();
}

DevServer::DevServer(DevServerOptions options, HandlerFactory handlers)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handlers))) {}

DevServer::~DevServer() { Stop(); }

void DevServer::StopOnSignals() { impl_->handleSignals = true; }

void DevServer::Start() {
  Impl& s = *impl_;
  if (s.started) throw std::logic_error("DevServer: started twice");
  s.Bind();
  if (s.options.content) {
    s.content = std::make_unique<ContentServer>(*s.options.content);
    s.content->Start();
  }
  s.started = true;
  for (auto& acceptor : s.acceptors) s.Accept(*acceptor);
  if (s.options.maxSeconds > 0) {
    s.limit.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s.options.maxSeconds)));
    s.limit.async_wait([&s](const std::error_code& ec) {
      if (!ec) s.Shutdown();
    });
  }
  if (s.handleSignals) {
    s.signals.add(SIGINT);
    s.signals.add(SIGTERM);
    s.signals.async_wait([&s](const std::error_code& ec, int) {
      if (!ec) s.Shutdown();
    });
  }
  s.thread = std::thread([&s] { s.io.run(); });
}

std::uint16_t DevServer::Port() const { return impl_->port; }

const ContentServer* DevServer::Content() const { return impl_->content.get(); }

const std::vector<asio::ip::address>& DevServer::Addresses() const { return impl_->addresses; }

// Returns without waiting for the sending: the bytes move into a task for the server's thread.
// After a call before Start, the task stays queued until the thread runs.
void DevServer::Broadcast(core::Bytes data) {
  asio::post(impl_->io, [this, data = std::move(data)] { impl_->stream.Broadcast(data); });
}

ServerReport DevServer::Snapshot() {
  // With no thread there is no loop to ask: the answer is an empty report before Start and the
  // final one after Stop.
  if (!impl_->thread.joinable()) return impl_->finalReport.value_or(ServerReport{});
  return impl_->OnServerThread<ServerReport>([this] { return impl_->stream.Report(false); });
}

bool DevServer::WaitStopped(std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl_->mutex);
  return impl_->stoppedChanged.wait_for(lock, timeout, [this] { return impl_->stopped; });
}

void DevServer::WaitStopped() {
  std::unique_lock lock(impl_->mutex);
  impl_->stoppedChanged.wait(lock, [this] { return impl_->stopped; });
}

ServerReport DevServer::Stop() {
  Impl& s = *impl_;
  if (s.content) s.content->Stop();
  if (s.finalReport) return *s.finalReport;
  // Never started, so no other thread uses the stream server and the report can be taken directly.
  if (!s.thread.joinable()) {
    s.finalReport = s.stream.Report(true);
    return *s.finalReport;
  }
  ServerReport report = s.OnServerThread<ServerReport>([&s] {
    s.Shutdown();
    return s.stream.Report(true);
  });
  // Released only after the task above has returned: without the guard, run() could end before a
  // posted task arrived, and its result would never come.
  s.work.reset();
  // Closed sockets still complete their cancelled operations before the thread ends.
  s.thread.join();
  s.finalReport = std::move(report);
  return *s.finalReport;
}

}  // namespace devserver
