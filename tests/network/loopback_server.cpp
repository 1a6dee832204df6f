/*
 * Accepts TCP connections and records what arrives on each, so that tests can wait for it from
 * their own thread. One server thread runs the accept loop and each peer's read loop, and every
 * finished step starts the next. Peer calls that use the socket are posted to that thread, while
 * recorded data is shared under a mutex and announced through a condition variable. The server's
 * list keeps the peers alive for the handlers that hold a bare `this`.
 */
#include "loopback_server.h"

#include <utility>

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace nettest {

LoopbackServer::Peer::Peer(asio::ip::tcp::socket socket, std::atomic<std::size_t>& closedPeers)
    : socket_(std::move(socket)), closedPeers_(closedPeers), buffer_(16384) {}

std::string LoopbackServer::Peer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool LoopbackServer::Peer::WaitReceived(std::size_t size, milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= size; });
}

// Only a finished read sets `closed_`, so a peer that has not started reading never reports a
// close.
bool LoopbackServer::Peer::WaitClosed(milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

// Meant for peers accepted with readOnAccept false, and once only: a second chain of reads would
// share `buffer_`.
void LoopbackServer::Peer::StartReading() {
  // Each peer is owned by its server's list, which outlives the server thread.
  asio::post(socket_.get_executor(), [this] { ReadSome(nullptr); });
}

void LoopbackServer::Peer::ReadSome(const std::shared_ptr<Peer>& self) {
  socket_.async_read_some(asio::buffer(buffer_), [this, self](const std::error_code& ec, std::size_t count) {
    if (ec) {
      MarkClosed();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      received_.append(buffer_.data(), count);
    }
    changed_.notify_all();
    ReadSome(self);
  });
}

void LoopbackServer::Peer::MarkClosed() {
  std::error_code ignored;
  socket_.close(ignored);
  buffer_ = std::vector<char>();
  {
    std::lock_guard lock(mutex_);
    // The early return keeps each peer from being counted twice in `closedPeers_`.
    if (closed_) return;
    closed_ = true;
  }
  ++closedPeers_;
  changed_.notify_all();
}

void LoopbackServer::Peer::Write(std::string data) {
  // The handlers share the string, which must stay alive until the write has finished.
  auto shared = std::make_shared<std::string>(std::move(data));
  asio::post(socket_.get_executor(), [this, shared] {
    asio::async_write(socket_, asio::buffer(*shared), [shared](const std::error_code&, std::size_t) {});
  });
}

void LoopbackServer::Peer::Close() {
  asio::post(socket_.get_executor(), [this] {
    std::error_code ignored;
    // A pending read then ends with an error, and its handler does the bookkeeping in MarkClosed.
    socket_.close(ignored);
  });
}

LoopbackServer::LoopbackServer(const asio::ip::address& address, Options options)
    : acceptor_(io_), address_(address), options_(options) {
  const asio::ip::tcp::endpoint endpoint(address, 0);
  acceptor_.open(endpoint.protocol());
  if (options_.receiveBufferSize > 0) {
    // Set before listening, so that accepted sockets inherit it.
    acceptor_.set_option(asio::socket_base::receive_buffer_size(options_.receiveBufferSize));
  }
  acceptor_.bind(endpoint);
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
  // The first accept is queued before the thread starts; with no work, run() would return at once.
  Accept();
  thread_ = std::thread([this] { io_.run(); });
}

LoopbackServer::~LoopbackServer() {
  io_.stop();
  thread_.join();
}

void LoopbackServer::Accept() {
  acceptor_.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    // The constructor is private, which rules out make_shared.
    auto peer = std::shared_ptr<Peer>(new Peer(std::move(socket), closedPeers_));
    {
      std::lock_guard lock(mutex_);
      peers_.push_back(peer);
    }
    accepted_.notify_all();
    if (options_.readOnAccept) peer->ReadSome(nullptr);
    Accept();
  });
}

std::shared_ptr<LoopbackServer::Peer> LoopbackServer::WaitPeer(std::size_t index, milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!accepted_.wait_for(lock, timeout, [&] { return peers_.size() > index; })) return nullptr;
  return peers_[index];
}

std::vector<std::shared_ptr<LoopbackServer::Peer>> LoopbackServer::Peers() const {
  std::lock_guard lock(mutex_);
  return peers_;
}

std::size_t LoopbackServer::AcceptedPeers() const {
  std::lock_guard lock(mutex_);
  return peers_.size();
}

std::size_t LoopbackServer::OpenPeers() const {
  std::lock_guard lock(mutex_);
  // A peer enters the list before it starts reading, so the closed count cannot exceed the size.
  return peers_.size() - closedPeers_.load();
}

bool Ipv6LoopbackAvailable() {
  try {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v6::loopback(), 0));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::uint16_t ClosedPort(const asio::ip::address& address) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(address, 0));
  // The acceptor is destroyed on return, which releases the port.
  return acceptor.local_endpoint().port();
}

}  // namespace nettest
