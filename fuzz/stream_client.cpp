// The client's stream protocol fed hostile server bytes. The input is a list of steps: a step
// byte, then for a receive step a length byte and that many bytes. Step kinds: receive (most),
// reconnect, and send application bytes once a session stands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "core/bytes.h"
#include "network/tarvit_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Halvern::TarvitProtocol protocol(64, [](core::Bytes) { return true; }, [] {});
  protocol.OnConnected(true);
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t step = data[at++];
    try {
      switch (step % 8) {
        case 6:
          protocol.OnConnected(false);
          protocol.OnConnected(true);
          break;
        case 7:
          if (protocol.Handshaked()) protocol.ProcessSendData(core::Bytes(step, 'x'));
          break;
        default: {
          std::size_t length = 0;
          if (at < size) {
            length = data[at++];
            length = std::min(length, size - at);
          }
          protocol.ProcessRecvData(core::Bytes(data + at, data + at + length));
          at += length;
        }
      }
    } catch (const std::runtime_error&) {
      // A refused session: the transport closes the connection and connects again.
      protocol.OnConnected(false);
      protocol.OnConnected(true);
    }
  }
  return 0;
}
