#include "network/tcp_connection.h"

#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "network/safe_log.h"

namespace Halvern {

struct TcpConnection::Client {
  Client(asio::io_context& io, std::size_t buffSize) : socket(io), readBuff_(buffSize) {}

  asio::ip::tcp::socket socket;
  std::vector<std::uint8_t> readBuff_;
  // Buffers waiting to be written; the front one is being written.
  std::deque<core::Bytes> writeQueue;
};

TcpConnection::TcpConnection(std::size_t buffSize)
    : work_(asio::make_work_guard(io_)), buffSize_(buffSize), ioThread_([this] { RunCompletions(); }) {}

TcpConnection::~TcpConnection() { Dispose(); }

void TcpConnection::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  CloseClient();
  // The completion thread finishes the close and the aborted operations, then runs out of work.
  work_.reset();
  if (ioThread_.joinable()) ioThread_.join();
}

void TcpConnection::RunCompletions() noexcept {
  for (;;) {
    try {
      io_.run();
      return;
    } catch (const std::exception& e) {
      SafeLog(LogLevel::Error, "TcpConnection", e.what());
    } catch (...) {
      SafeLog(LogLevel::Error, "TcpConnection", "unknown exception");
    }
  }
}

template <typename Step>
void TcpConnection::Guarded(const ClientPtr& client, const char* where, Step&& step) noexcept {
  try {
    step();
    return;
  } catch (const std::exception& e) {
    SafeLog(LogLevel::Error, where, e.what());
  } catch (...) {
    SafeLog(LogLevel::Error, where, "unknown exception");
  }
  try {
    CloseClient(client);
  } catch (...) {
    SafeLog(LogLevel::Error, where, "closing the client failed");
  }
}

bool TcpConnection::Connected() const {
  std::lock_guard guard(clientLock_);
  return stream_ != nullptr;
}

void TcpConnection::Connect(const asio::ip::address& address, std::uint16_t port) {
  if (disposed_) return;
  CloseClient();
  auto client = std::make_shared<Client>(io_, buffSize_);
  {
    std::lock_guard guard(clientLock_);
    client_ = client;
  }
  asio::post(io_, [this, client, endpoint = asio::ip::tcp::endpoint(address, port)] {
    Guarded(client, "Connect", [&] { StartConnect(client, endpoint); });
  });
}

void TcpConnection::Disconnect() { CloseClient(); }

bool TcpConnection::Send(core::Bytes buff) {
  ClientPtr stream;
  {
    std::lock_guard guard(clientLock_);
    stream = stream_;
  }
  if (!stream) return false;
  asio::post(io_, [this, stream, buff = std::move(buff)]() mutable {
    Guarded(stream, "Send", [&] { QueueWrite(stream, std::move(buff)); });
  });
  return true;
}

TcpConnection::ClientPtr TcpConnection::TakeClient(const Client* expected) {
  std::lock_guard guard(clientLock_);
  if (!client_ || (expected != nullptr && client_.get() != expected)) return nullptr;
  stream_.reset();
  AddEvent(Event{Event::Type::kDisconnected, {}});
  ClientPtr taken;
  taken.swap(client_);
  return taken;
}

void TcpConnection::CloseClient() {
  if (auto taken = TakeClient(nullptr)) asio::post(io_, [this, taken] { CloseSocket(*taken); });
}

bool TcpConnection::CloseClient(const ClientPtr& client) {
  const bool current = TakeClient(client.get()) != nullptr;
  CloseSocket(*client);
  return current;
}

template <typename Queue>
bool TcpConnection::Deliver(const ClientPtr& client, Queue&& queue) {
  {
    std::lock_guard guard(clientLock_);
    // stream_ is null or client_, so this also holds for completions of a connected client.
    if (client_ == client) {
      queue();
      return true;
    }
  }
  CloseSocket(*client);
  return false;
}

bool TcpConnection::IsCurrent(const ClientPtr& client) {
  std::lock_guard guard(clientLock_);
  return client_ == client;
}

void TcpConnection::CloseSocket(Client& client) {
  if (!client.socket.is_open()) return;
  std::error_code ec;
  client.socket.close(ec);
  if (ec) SafeLog(LogLevel::Error, "CloseClient", ec.message());
}

void TcpConnection::Fail(const ClientPtr& client, const char* where, const std::error_code& ec) {
  // Failures of a replaced or closed client are the result of closing it: nothing to report.
  if (CloseClient(client)) SafeLog(LogLevel::Warn, where, ec.message());
}

void TcpConnection::StartConnect(const ClientPtr& client, const asio::ip::tcp::endpoint& endpoint) {
  // Replaced before it started: no socket was opened, nothing to close.
  if (!IsCurrent(client)) return;
  std::error_code ec;
  client->socket.open(endpoint.protocol(), ec);
  if (ec) {
    Fail(client, "ConnectCallback", ec);
    return;
  }
  // The options only tune the socket; a platform that refuses one still gets a working connection.
  // (Send and receive time-outs affect blocking calls only, so none are set on these sockets.)
  client->socket.set_option(asio::socket_base::send_buffer_size(kSocketBufferSize), ec);
  if (!ec) client->socket.set_option(asio::socket_base::receive_buffer_size(kSocketBufferSize), ec);
  if (!ec) client->socket.set_option(asio::ip::tcp::no_delay(true), ec);
  if (ec) SafeLog(LogLevel::Warn, "Connect", ec.message());
  client->socket.async_connect(endpoint, [this, client](const std::error_code& result) {
    Guarded(client, "ConnectCallback", [&] { ConnectCallback(client, result); });
  });
}

void TcpConnection::ConnectCallback(const ClientPtr& client, const std::error_code& ec) {
  if (ec) {
    Fail(client, "ConnectCallback", ec);
    return;
  }
  // stream_ is set before kConnected is queued, in one step under the lock.
  if (Deliver(client, [&] {
        stream_ = client;
        ConnectCompleted(true);
      })) {
    StartRead(client);
  }
}

void TcpConnection::StartRead(const ClientPtr& client) {
  client->socket.async_read_some(asio::buffer(client->readBuff_),
                                 [this, client](const std::error_code& ec, std::size_t count) {
                                   Guarded(client, "ReadCallback", [&] { ReadCallback(client, ec, count); });
                                 });
}

void TcpConnection::ReadCallback(const ClientPtr& client, const std::error_code& ec, std::size_t count) {
  if (ec == asio::error::eof || (!ec && count == 0)) {
    // The peer closed its side.
    CloseClient(client);
    return;
  }
  if (ec) {
    Fail(client, "ReadCallback", ec);
    return;
  }
  if (Deliver(client, [&] { ReadCompleted(client->readBuff_, 0, count); })) StartRead(client);
}

void TcpConnection::QueueWrite(const ClientPtr& client, core::Bytes buff) {
  // Closed since Send accepted the bytes: the socket is gone and the loss is already reported.
  if (!IsCurrent(client)) return;
  client->writeQueue.push_back(std::move(buff));
  if (client->writeQueue.size() == 1) StartWrite(client);
}

void TcpConnection::StartWrite(const ClientPtr& client) {
  asio::async_write(client->socket, asio::buffer(client->writeQueue.front()),
                    [this, client](const std::error_code& ec, std::size_t) {
                      Guarded(client, "WriteCallback", [&] { WriteCallback(client, ec); });
                    });
}

void TcpConnection::WriteCallback(const ClientPtr& client, const std::error_code& ec) {
  if (ec) {
    Fail(client, "WriteCallback", ec);
    return;
  }
  if (!Deliver(client, [&] { WriteCompleted(); })) return;
  client->writeQueue.pop_front();
  if (!client->writeQueue.empty()) StartWrite(client);
}

}  // namespace Halvern
