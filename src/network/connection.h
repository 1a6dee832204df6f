// Base of a connection: the socket side appends events under lock_, the transport's worker
// takes them in one swap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include <asio/ip/address.hpp>

#include "core/bytes.h"
#include "network/event.h"

namespace Halvern {

class Connection {
 public:
  Connection() = default;
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  virtual bool Connected() const = 0;
  // Starts connecting; the outcome arrives as kConnected or kDisconnected.
  virtual void Connect(const asio::ip::address& address, std::uint16_t port) = 0;
  virtual void Disconnect() = 0;
  // Queues the whole buffer for writing; false (nothing sent) when not connected.
  virtual bool Send(core::Bytes buff) = 0;

  void AddEvent(Event ev);
  // kConnected when succ, else kDisconnected.
  void ConnectCompleted(bool succ);
  void ReuseFailed();
  // Copies count bytes starting at offset; throws std::out_of_range if they are not all in buff.
  void ReadCompleted(std::span<const std::uint8_t> buff, std::size_t offset, std::size_t count);
  void WriteCompleted();

  // The events appended since the last call, or none when there are none.
  std::optional<EventList> GetEventList();

 private:
  std::mutex lock_;
  EventList eventList_;
};

}  // namespace Halvern
