// Helpers for driving the transport with the stream protocol against the dev server: event
// collection with bounded waits, and a raw socket client for speaking the handshake by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "core/bytes.h"
#include "devserver/dev_server.h"
#include "network/byte_order.h"
#include "network/event.h"
#include "network/handshake_packet.h"
#include "network/tarvit_protocol.h"
#include "network/transport.h"

namespace streamtest {

using Halvern::Event;
using Type = Halvern::Event::Type;
using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kWait = 15s;

inline bool Eventually(const std::function<bool()>& pred, std::chrono::milliseconds timeout = kWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

inline core::Bytes B(std::string_view text) { return core::ToBytes(text); }

// A transport running the stream protocol, with every event it delivers kept in order.
class Client {
 public:
  explicit Client(const Halvern::ReuseProtocolFactory& factory = Halvern::TarvitProtocol::Factory())
      : transport(factory) {}

  void Connect(const devserver::DevServer& server, std::size_t address = 0) {
    transport.Connect(server.Addresses().at(address), server.Port());
  }

  void Poll() {
    while (auto list = transport.GetEventList()) {
      for (auto& ev : *list) events.push_back(std::move(ev));
    }
  }

  bool WaitCount(Type type, std::size_t count, std::chrono::milliseconds timeout = kWait) {
    return Eventually([&] {
      Poll();
      return Count(type) >= count;
    }, timeout);
  }

  bool WaitReceived(std::size_t size, std::chrono::milliseconds timeout = kWait) {
    return Eventually([&] {
      Poll();
      return Received().size() >= size;
    }, timeout);
  }

  // Like WaitReceived, connecting again after every loss of the connection.
  bool WaitReceivedReconnecting(const devserver::DevServer& server, std::size_t size,
                                std::chrono::milliseconds timeout = kWait) {
    return Eventually([&] {
      PollReconnecting(server);
      return Received().size() >= size;
    }, timeout);
  }

  void PollReconnecting(const devserver::DevServer& server) {
    const std::size_t seen = events.size();
    Poll();
    for (std::size_t i = seen; i < events.size(); ++i) {
      if (events[i].type == Type::kDisconnected) Connect(server);
    }
  }

  void Settle(std::chrono::milliseconds time) {
    Eventually([&] {
      Poll();
      return false;
    }, time);
  }

  std::size_t Count(Type type) const {
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const Event& ev) { return ev.type == type; }));
  }

  std::string Received() const {
    std::string text;
    for (const auto& ev : events) {
      if (ev.type == Type::kReadCompleted) text.append(ev.data.begin(), ev.data.end());
    }
    return text;
  }

  // The event types in order, runs of received chunks shown once.
  std::vector<Type> Types() const {
    std::vector<Type> types;
    for (const auto& ev : events) {
      if (ev.type == Type::kReadCompleted && !types.empty() && types.back() == Type::kReadCompleted) continue;
      types.push_back(ev.type);
    }
    return types;
  }

  Halvern::Transport transport;
  std::vector<Event> events;
};

// A blocking socket that speaks handshake packets by hand.
class RawClient {
 public:
  RawClient(const asio::ip::address& address, std::uint16_t port) : socket_(io_) {
    socket_.connect({address, port});
  }

  void SendPacket(std::string_view body) { asio::write(socket_, asio::buffer(Halvern::HandshakePacket::Frame(body))); }

  // The body of the next packet, or none if the server closes first.
  std::optional<std::string> ReadPacket() {
    std::uint8_t header[2];
    std::error_code ec;
    asio::read(socket_, asio::buffer(header), ec);
    if (ec) return std::nullopt;
    std::string body(Halvern::FromBigEndian<std::uint16_t>(header), '\0');
    asio::read(socket_, asio::buffer(body), ec);
    if (ec) return std::nullopt;
    return body;
  }

  // Whether the server closed the connection (reads until the end, at most a few bytes).
  bool ClosedByServer() {
    std::uint8_t byte;
    std::error_code ec;
    socket_.read_some(asio::buffer(&byte, 1), ec);
    return ec == asio::error::eof || ec == asio::error::connection_reset;
  }

 private:
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
};

}  // namespace streamtest
