// One accepted TCP connection of the dev server: reads chunks, writes buffers in order (each
// optionally after a pause), and reports its end once. Used on the server's thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "core/bytes.h"

namespace devserver {

class ServerSession;

class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
 public:
  // Back-pressure: while more than this is queued for writing, nothing more is read, so a
  // client that sends faster than it reads cannot make the queue grow without bound.
  static constexpr std::size_t kMaxQueuedBytes = 1 << 20;

  using DataHandler = std::function<void(ServerConnection&, std::span<const std::uint8_t>)>;
  using CloseHandler = std::function<void(ServerConnection&)>;

  ServerConnection(asio::ip::tcp::socket socket, std::uint64_t number);

  // Starts reading. onClosed runs once, when the connection ends for whatever reason.
  void Start(DataHandler onData, CloseHandler onClosed);
  void Write(core::Bytes data, std::chrono::milliseconds pauseBefore = std::chrono::milliseconds(0));
  // Closes at once; writes not yet sent are dropped.
  void Close();
  // Closes once every queued write has gone out; nothing more is read meanwhile.
  void CloseAfterWrites();
  bool Open() const { return open_; }
  // Bytes queued for writing and not yet written.
  std::size_t QueuedBytes() const { return queuedBytes_; }
  std::uint64_t Number() const { return number_; }

  // Handshake state kept here for the stream server.
  core::Bytes request;
  std::shared_ptr<ServerSession> session;
  // Stream bytes carried while this connection was the session's.
  std::uint64_t carried = 0;

 private:
  struct Pending {
    core::Bytes data;
    std::chrono::milliseconds pauseBefore;
  };

  void Read();
  void StartWrite();

  asio::ip::tcp::socket socket_;
  asio::steady_timer pause_;
  std::uint64_t number_;
  std::array<std::uint8_t, 16 * 1024> buffer_{};
  std::deque<Pending> writes_;
  std::size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool reading_ = false;  // a read is in flight
  bool open_ = true;
  bool closeWhenDrained_ = false;
  DataHandler onData_;
  CloseHandler onClosed_;
};

}  // namespace devserver
