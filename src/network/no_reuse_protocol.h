// Pass-through protocol: always handshaked, bytes unchanged in both directions.
#pragma once

#include "network/i_reuse_protocol.h"

namespace Halvern {

class NoReuseProtocol : public IReuseProtocol {
 public:
  bool Handshaked() const override { return true; }
  void OnConnected(bool) override {}
  core::Bytes ProcessSendData(core::Bytes buff) override { return buff; }
  std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) override { return buff; }

  // For Transport: makes a NoReuseProtocol and ignores the buffer size and callbacks.
  static ReuseProtocolFactory Factory() {
    return [](std::size_t, ProtocolSender, ReuseFailHandler) { return std::make_unique<NoReuseProtocol>(); };
  }
};

}  // namespace Halvern
