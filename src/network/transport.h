// The client's connection to the game server, driven without blocking the main thread.
//
// The main thread queues requests (Connect, Disconnect, Send) and collects events
// (GetEventList). A worker thread owned by the transport polls every millisecond: it carries
// out the requests, runs every connection event and received chunk through the stream protocol
// and queues the results for the main thread. Socket completions run on the connection's own
// thread. At most one write of application data is in flight; bytes sent meanwhile collect and
// leave together once it completes.
//
// Nothing on the worker ends the process: an exception while dispatching an event is logged at
// error level and closes the connection, and the worker keeps going.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <asio/ip/address.hpp>

#include "core/bytes.h"
#include "network/connection.h"
#include "network/event.h"
#include "network/i_reuse_protocol.h"

namespace Halvern {

class Transport {
 public:
  static constexpr std::size_t kRecvBufferSize = 8192;
  static constexpr std::size_t kReuseBufferSize = 65536;

  class Request {
   public:
    // Numeric values are part of the script interface.
    enum class Type : std::int32_t { kReqConnect = 0, kReqDisconnect = 1, kReqSend = 2 };

    explicit Request(Type requestType) : type(requestType) {}
    virtual ~Request() = default;

    Type type;
  };

  class ReqConnect : public Request {
   public:
    ReqConnect(asio::ip::address address, std::uint16_t toPort)
        : Request(Type::kReqConnect), addr(std::move(address)), port(toPort) {}

    asio::ip::address addr;
    std::uint16_t port;
  };

  class ReqSend : public Request {
   public:
    explicit ReqSend(core::Bytes bytes) : Request(Type::kReqSend), data(std::move(bytes)) {}

    core::Bytes data;
  };

  // Makes the connection and the protocol (resend buffer of kReuseBufferSize bytes, sending
  // through SendDirect, reporting refused resumptions through StopReuse), then starts the worker.
  explicit Transport(const ReuseProtocolFactory& makeProtocol);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Requests; each returns at once and the worker carries it out. After Dispose they throw
  // std::logic_error.
  void Connect(const asio::ip::address& addr, std::uint16_t port);
  void Disconnect();
  void Send(core::Bytes data);

  // The events processed since the last call, oldest first, or none when there are none.
  // kWriteCompleted never appears here.
  std::optional<EventList> GetEventList();

  // Stops the worker, closes the socket and drops everything still queued. No event is
  // delivered afterwards. Both do the same; the second call does nothing.
  void Close();
  void Dispose();

 private:
  using RequestList = std::vector<std::unique_ptr<Request>>;

  void AddRequest(std::unique_ptr<Request> request);
  void Run() noexcept;
  // After an unexpected failure in the worker loop: log it and close the connection.
  void Recover(std::string_view what) noexcept;
  void DispatchRequestList(RequestList& list);
  void DispatchEventList(EventList& list);
  void DispatchEvent(Event& ev);
  void SendInternal();
  bool SendDirect(core::Bytes data);
  void StopReuse();
  // Hands an event to the main thread.
  void PassOn(Event ev);

  RequestList requestList_;
  EventList eventList_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<IReuseProtocol> reuseProtocol_;
  core::Bytes sendStream_;
  bool waitForSending_ = false;
  // Guards requestList_ and eventList_.
  std::mutex lock_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  bool disposed_ = false;
};

}  // namespace Halvern
