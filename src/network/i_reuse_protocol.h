// The stream protocol the transport runs every connection change and every byte through.
// Called on the transport's worker thread only, callbacks included.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "core/bytes.h"

namespace Halvern {

class IReuseProtocol {
 public:
  virtual ~IReuseProtocol() = default;

  // Application data may be sent.
  virtual bool Handshaked() const = 0;
  // Called for every connect (true) and disconnect (false) of the connection.
  virtual void OnConnected(bool succ) = 0;
  // Application bytes in, bytes to put on the wire out.
  virtual core::Bytes ProcessSendData(core::Bytes buff) = 0;
  // Received wire bytes in, application bytes out; none while they belong to the handshake.
  virtual std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) = 0;
};

// Sends bytes on the connection at once, ahead of queued application data; false when the
// connection is not up.
using ProtocolSender = std::function<bool(core::Bytes)>;
// Reports that the server refused to resume the session.
using ReuseFailHandler = std::function<void()>;
// Builds the protocol object of a transport: resend buffer size and the transport's callbacks.
using ReuseProtocolFactory = std::function<std::unique_ptr<IReuseProtocol>(
    std::size_t bufferSize, ProtocolSender sender, ReuseFailHandler onReuseFail)>;

}  // namespace Halvern
