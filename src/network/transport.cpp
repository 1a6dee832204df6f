#include "network/transport.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "network/safe_log.h"
#include "network/tcp_connection.h"

namespace Halvern {
namespace {

bool IsStateChange(Event::Type type) {
  return type == Event::Type::kConnected || type == Event::Type::kDisconnected;
}

}  // namespace

Transport::Transport(const ReuseProtocolFactory& makeProtocol)
    : connection_(std::make_unique<TcpConnection>(kRecvBufferSize)) {
  if (makeProtocol) {
    reuseProtocol_ = makeProtocol(
        kReuseBufferSize, [this](core::Bytes data) { return SendDirect(std::move(data)); },
        [this] { StopReuse(); });
  }
  if (!reuseProtocol_) throw std::invalid_argument("Transport: the protocol factory made no protocol");
  running_.store(true);
  thread_ = std::thread([this] { Run(); });
}

Transport::~Transport() { Dispose(); }

void Transport::Connect(const asio::ip::address& addr, std::uint16_t port) {
  AddRequest(std::make_unique<ReqConnect>(addr, port));
}

void Transport::Disconnect() { AddRequest(std::make_unique<Request>(Request::Type::kReqDisconnect)); }

void Transport::Send(core::Bytes data) { AddRequest(std::make_unique<ReqSend>(std::move(data))); }

void Transport::AddRequest(std::unique_ptr<Request> request) {
  if (disposed_) throw std::logic_error("Transport: request after Dispose");
  std::lock_guard guard(lock_);
  requestList_.push_back(std::move(request));
}

std::optional<EventList> Transport::GetEventList() {
  std::lock_guard guard(lock_);
  if (eventList_.empty()) return std::nullopt;
  std::optional<EventList> taken(std::move(eventList_));
  eventList_.clear();
  return taken;
}

void Transport::Close() { Dispose(); }

void Transport::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  running_.store(false);
  if (thread_.joinable()) thread_.join();
  // Closes the socket and ends the completion thread.
  connection_.reset();
  sendStream_ = core::Bytes();
  {
    std::lock_guard guard(lock_);
    requestList_.clear();
    eventList_.clear();
  }
  reuseProtocol_.reset();
}

void Transport::Run() noexcept {
  while (running_.load()) {
    try {
      RequestList requests;
      {
        std::lock_guard guard(lock_);
        requests.swap(requestList_);
      }
      if (!requests.empty()) DispatchRequestList(requests);
      if (auto events = connection_->GetEventList()) DispatchEventList(*events);
      SendInternal();
    } catch (const std::exception& e) {
      Recover(e.what());
    } catch (...) {
      Recover("unknown exception");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Transport::Recover(std::string_view what) noexcept {
  SafeLog(LogLevel::Error, "Transport", what);
  try {
    connection_->Disconnect();
  } catch (...) {
    SafeLog(LogLevel::Error, "Transport", "closing the connection failed");
  }
}

void Transport::DispatchRequestList(RequestList& list) {
  for (auto& request : list) {
    // One failing request must not take the ones behind it along.
    try {
      switch (request->type) {
        case Request::Type::kReqConnect: {
          const auto& connect = static_cast<const ReqConnect&>(*request);
          connection_->Connect(connect.addr, connect.port);
          break;
        }
        case Request::Type::kReqDisconnect:
          connection_->Disconnect();
          break;
        case Request::Type::kReqSend: {
          auto& data = static_cast<ReqSend&>(*request).data;
          if (sendStream_.empty()) {
            sendStream_ = std::move(data);
          } else {
            sendStream_.insert(sendStream_.end(), data.begin(), data.end());
          }
          break;
        }
      }
    } catch (const std::exception& e) {
      SafeLog(LogLevel::Error, "DispatchRequestList", e.what());
    }
  }
}

void Transport::DispatchEventList(EventList& list) {
  // After a failed event the rest of that connection's data is not trusted: received chunks are
  // dropped until the next connection comes up.
  bool dropReads = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Event& ev = list[i];
    if (ev.type == Event::Type::kConnected) dropReads = false;
    if (dropReads && ev.type == Event::Type::kReadCompleted) continue;
    try {
      DispatchEvent(ev);
    } catch (const std::exception& e) {
      SafeLog(LogLevel::Error, "DispatchEventList", e.what());
      dropReads = true;
      // A later connection change means the failing connection has ended already and a newer
      // one may be up; only a connection that is still the failing one is closed.
      bool ended = false;
      for (std::size_t j = i + 1; j < list.size() && !ended; ++j) ended = IsStateChange(list[j].type);
      if (!ended) connection_->Disconnect();
    }
  }
}

void Transport::DispatchEvent(Event& ev) {
  switch (ev.type) {
    case Event::Type::kConnected:
      // The application learns of the connection once the protocol has agreed its session: a
      // connection the server closes during the handshake is only a failed connect.
      reuseProtocol_->OnConnected(true);
      connectedPending_ = true;
      PassOnConnectedWhenHandshaked();
      break;
    case Event::Type::kDisconnected:
      // No write of the closed connection will complete for us any more.
      waitForSending_ = false;
      connectedPending_ = false;
      // Passed on first: the main thread must learn of the loss even if the protocol fails on it.
      PassOn(std::move(ev));
      reuseProtocol_->OnConnected(false);
      break;
    case Event::Type::kReuseFailed:
      PassOn(std::move(ev));
      break;
    case Event::Type::kReadCompleted: {
      auto data = reuseProtocol_->ProcessRecvData(std::move(ev.data));
      if (std::exchange(reuseRefused_, false)) {
        // Without a session the connection can carry nothing: it ends, and the next one agrees
        // a new session.
        connection_->Disconnect();
        break;
      }
      PassOnConnectedWhenHandshaked();
      if (!data) break;
      ev.data = std::move(*data);
      PassOn(std::move(ev));
      break;
    }
    case Event::Type::kWriteCompleted:
      waitForSending_ = false;
      SendInternal();
      break;
  }
}

void Transport::SendInternal() {
  if (waitForSending_ || sendStream_.empty() || !connection_->Connected() || !reuseProtocol_->Handshaked()) return;
  auto wire = reuseProtocol_->ProcessSendData(std::move(sendStream_));
  sendStream_.clear();
  connection_->Send(std::move(wire));
  waitForSending_ = true;
}

bool Transport::SendDirect(core::Bytes data) { return connection_->Send(std::move(data)); }

void Transport::StopReuse() {
  reuseRefused_ = true;
  connection_->ReuseFailed();
}

void Transport::PassOnConnectedWhenHandshaked() {
  if (!connectedPending_ || !reuseProtocol_->Handshaked()) return;
  connectedPending_ = false;
  PassOn(Event{Event::Type::kConnected, {}});
}

void Transport::PassOn(Event ev) {
  std::lock_guard guard(lock_);
  eventList_.push_back(std::move(ev));
}

}  // namespace Halvern
