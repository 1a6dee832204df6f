// The client side of the reconnecting encrypted stream to the game server.
//
// On the first connection it agrees a session and a 64-bit secret with the server (DH64) and
// from then on encrypts what it sends and decrypts what it receives with two RC4 ciphers keyed
// from the secret. It counts the bytes of each direction and keeps the last bytes it sent; after
// a reconnection it proves it knows the secret, learns how much the server received and sends
// the missing tail again, while the server does the same from the count the client reports.
// The ciphers are never reset by a reconnection: the stream simply continues.
//
// A refused new session resets the protocol and throws out of ProcessRecvData, which makes the
// transport close the connection, so the front sees the loss and can try again. A refused
// resumption resets the protocol and reports through onReuseFail; the connection stays up.
//
// Driven by the transport's worker thread only (callbacks included); no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/rc4.h"
#include "network/handshake_packet.h"
#include "network/handshake_type.h"
#include "network/i_reuse_protocol.h"
#include "network/ring_buffer.h"

namespace Halvern {

class TarvitProtocol final : public IReuseProtocol {
 public:
  static constexpr std::size_t kPacketHeaderSize = HandshakePacket::kHeaderSize;

  using Digest = std::array<std::uint8_t, 8>;

  // bufferSize: how many of the last bytes sent are kept for resending.
  TarvitProtocol(std::size_t bufferSize, ProtocolSender sender, ReuseFailHandler onReuseFail);

  // For Transport: a TarvitProtocol with the transport's buffer size and callbacks.
  static ReuseProtocolFactory Factory();

  bool Handshaked() const override { return handshaked_; }
  void OnConnected(bool connected) override;
  // Throws std::logic_error before a session has been agreed.
  core::Bytes ProcessSendData(core::Bytes buff) override;
  // Throws std::runtime_error when the server refuses a new session.
  std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) override;
  // Back to a fresh protocol: the next connection agrees a new session.
  void Reset();

  // Two 32-bit hashes of the bytes (DJB, then JS), each as 4 little-endian bytes.
  static Digest Hash(std::span<const std::uint8_t> buff);
  // MD5 of x, y, x, y, x, y, folded to 8 bytes by XORing its halves.
  static Digest HMAC(std::span<const std::uint8_t, 8> x, std::span<const std::uint8_t, 8> y);
  // The cipher of one direction: keyed by HMAC(secret, i) for i = 0 to 3 (as 8 LE bytes each).
  static core::RC4 NewRC4Cipher(std::span<const std::uint8_t, 8> secret);

 private:
  bool SendPacket(std::string_view body);
  void SendNewReq();
  // Each returns an empty text on success, else why the answer was refused.
  std::string HandleNewResp(std::string_view resp);
  void SendReuseReq();
  std::string HandleReuseResp(std::string_view resp);
  core::Bytes Decrypt(core::Bytes buff);

  HandshakeType handshakeType_ = HandshakeType::kNew;
  std::int32_t handshakeCount_ = 0;
  std::uint64_t privKey_ = 0;
  std::uint64_t session_ = 0;
  Digest secret_{};
  std::optional<core::RC4> encodeCipher_;
  std::optional<core::RC4> decodeCipher_;
  std::int64_t sendBytes_ = 0;
  std::int64_t recvBytes_ = 0;
  RingBuffer sendCache_;
  core::Bytes recvStream_;
  ProtocolSender sender_;
  ReuseFailHandler onReuseFail_;
  bool handshaked_ = false;
  // A request went out on this connection and its answer has not been handled yet; bytes that
  // arrive when no answer is due are not taken for one.
  bool answerDue_ = false;
};

}  // namespace Halvern
