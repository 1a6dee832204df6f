// A TCP connection on asynchronous socket operations. The socket layer runs on one completion
// thread owned by this object; every socket is only ever touched there, while Connect,
// Disconnect and Send may be called from another thread (the transport's worker).
//
// Each connect makes a new client with its own receive buffer and write queue. Completions
// carry the client they belong to: those of a replaced or closed client close its socket and
// are dropped, so they never reach the current connection. Writes go out one at a time, each
// buffer completely, in the order of Send, with one kWriteCompleted per buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>

#include "network/connection.h"

namespace Halvern {

class TcpConnection : public Connection {
 public:
  // Send and receive buffer sizes requested from the operating system for each socket.
  static constexpr int kSocketBufferSize = 8192;

  // buffSize: the size of each client's receive buffer (one read at most this many bytes).
  explicit TcpConnection(std::size_t buffSize);
  ~TcpConnection() override;

  bool Connected() const override;
  // Closes the current client first (queuing kDisconnected if there was one).
  void Connect(const asio::ip::address& address, std::uint16_t port) override;
  void Disconnect() override;
  bool Send(core::Bytes buff) override;

  // Closes the client and ends the completion thread; later calls do nothing.
  void Dispose();

 private:
  struct Client;
  using ClientPtr = std::shared_ptr<Client>;

  // Under the lock: if there is a current client (and it is expected, when given), clears
  // client_ and stream_, queues kDisconnected and returns it.
  ClientPtr TakeClient(const Client* expected);
  // Takes the current client, queues kDisconnected and closes its socket on the completion thread.
  void CloseClient();
  // Completion thread: the same when client is current; closes client's socket either way.
  // Returns whether it was current.
  bool CloseClient(const ClientPtr& client);

  // Completion-thread steps.
  void StartConnect(const ClientPtr& client, const asio::ip::tcp::endpoint& endpoint);
  void ConnectCallback(const ClientPtr& client, const std::error_code& ec);
  void StartRead(const ClientPtr& client);
  void ReadCallback(const ClientPtr& client, const std::error_code& ec, std::size_t count);
  void QueueWrite(const ClientPtr& client, core::Bytes buff);
  void StartWrite(const ClientPtr& client);
  void WriteCallback(const ClientPtr& client, const std::error_code& ec);
  void Fail(const ClientPtr& client, const char* where, const std::error_code& ec);
  void CloseSocket(Client& client);
  bool IsCurrent(const ClientPtr& client);
  // Runs queue (which appends the completion's event) under the client lock if client is the
  // current one; otherwise closes client's socket. Returns whether it was current.
  template <typename Queue>
  bool Deliver(const ClientPtr& client, Queue&& queue);
  // Runs one completion step; an exception is logged and closes the client.
  template <typename Step>
  void Guarded(const ClientPtr& client, const char* where, Step&& step) noexcept;
  void RunCompletions() noexcept;

  // Declared first so that it is destroyed last, after every socket made on it.
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  // Guards client_ and stream_.
  mutable std::mutex clientLock_;
  ClientPtr client_;
  // The client once connected; cleared together with client_.
  ClientPtr stream_;
  const std::size_t buffSize_;
  bool disposed_ = false;
  std::thread ioThread_;
};

}  // namespace Halvern
