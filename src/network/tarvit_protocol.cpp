/*
 * Runs the client's handshake and the cipher stream that follows it. OnConnected sends a
 * new-session or a resumption request; ProcessRecvData gathers bytes until the answer is complete,
 * passes it to the matching handler and, once it is accepted, sets handshaked_, so later chunks go
 * straight to Decrypt. The byte counts and sendCache_ outlive a connection, which lets
 * HandleReuseResp work out and resend the missing tail. Data must pass through ProcessSendData in
 * the order it goes on the wire, because cipher, count and cache advance together there.
 */
#include "network/tarvit_protocol.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/base64.h"
#include "core/digest.h"
#include "network/byte_order.h"
#include "network/dh64.h"
#include "network/handshake_text.h"
#include "network/safe_log.h"

namespace Halvern {

TarvitProtocol::TarvitProtocol(std::size_t bufferSize, ProtocolSender sender, ReuseFailHandler onReuseFail)
    : sendCache_(bufferSize), sender_(std::move(sender)), onReuseFail_(std::move(onReuseFail)) {}

ReuseProtocolFactory TarvitProtocol::Factory() {
  return [](std::size_t bufferSize, ProtocolSender sender, ReuseFailHandler onReuseFail) {
    return std::make_unique<TarvitProtocol>(bufferSize, std::move(sender), std::move(onReuseFail));
  };
}

void TarvitProtocol::OnConnected(bool connected) {
  handshaked_ = false;
  answerDue_ = false;
  if (!connected) return;
  // Part of an answer left from the previous connection would otherwise be joined to the new one.
  recvStream_.clear();
  if (handshakeType_ == HandshakeType::kReuse) {
    SendReuseReq();
  } else {
    SendNewReq();
  }
  // Set last, so that if building or sending the request throws, incoming bytes are not taken for
  // its answer.
  answerDue_ = true;
}

core::Bytes TarvitProtocol::ProcessSendData(core::Bytes buff) {
  if (!encodeCipher_) throw std::logic_error("TarvitProtocol: data to send before a session was agreed");
  encodeCipher_->XORKeyStreamInPlace(buff);
  sendBytes_ += static_cast<std::int64_t>(buff.size());
  // The cache takes the encrypted bytes, so a resend repeats them without running the cipher
  // again.
  sendCache_.Write(buff);
  return buff;
}

std::optional<core::Bytes> TarvitProtocol::ProcessRecvData(core::Bytes buff) {
  if (handshaked_) return Decrypt(std::move(buff));
  if (!answerDue_) {
    SafeLog(LogLevel::Warn, "TarvitProtocol", "dropped " + std::to_string(buff.size()) + " bytes that answer no request");
    return std::nullopt;
  }
  recvStream_.insert(recvStream_.end(), buff.begin(), buff.end());
  const auto size = HandshakePacket::CompleteSize(recvStream_);
  if (!size) return std::nullopt;
  const std::string_view answer = HandshakePacket::Body(recvStream_);
  // Cleared before the answer is handled: one request gets one answer, even if the handler throws.
  answerDue_ = false;
  if (handshakeType_ == HandshakeType::kReuse) {
    const std::string why = HandleReuseResp(answer);
    if (!why.empty()) {
      Reset();
      SafeLog(LogLevel::Warn, "TarvitProtocol", "the server refused to resume the session: " + why);
      onReuseFail_();
      return std::nullopt;
    }
  } else {
    const std::string why = HandleNewResp(answer);
    if (!why.empty()) {
      Reset();
      throw std::runtime_error("TarvitProtocol: the server refused a new session: " + why);
    }
  }
  handshaked_ = true;
  // Bytes behind the answer already belong to the cipher stream. With 50 bytes gathered and an
  // answer of 20, the other 30 are copied out before the clear and decrypted.
  core::Bytes rest(recvStream_.begin() + static_cast<std::ptrdiff_t>(*size), recvStream_.end());
  recvStream_.clear();
  if (rest.empty()) return std::nullopt;
  return Decrypt(std::move(rest));
}

// session_, secret_ and the ciphers keep their values until HandleNewResp replaces them; with
// handshaked_ false, Decrypt is not reached before then.
void TarvitProtocol::Reset() {
  handshakeType_ = HandshakeType::kNew;
  handshakeCount_ = 0;
  sendBytes_ = 0;
  recvBytes_ = 0;
  sendCache_.Clear();
  recvStream_.clear();
  handshaked_ = false;
  answerDue_ = false;
}

core::Bytes TarvitProtocol::Decrypt(core::Bytes buff) {
  // This count goes to the server in SendReuseReq, so it covers stream bytes only, never handshake
  // answers.
  recvBytes_ += static_cast<std::int64_t>(buff.size());
  decodeCipher_->XORKeyStreamInPlace(buff);
  return buff;
}

bool TarvitProtocol::SendPacket(std::string_view body) { return sender_(HandshakePacket::Frame(body)); }

void TarvitProtocol::SendNewReq() {
  privKey_ = DH64::RandomPrivateKey();
  // The first line is 0 where SendReuseReq puts the session number.
  SendPacket("0\n" + HandshakeText::EncodeKey(DH64::PublicKey(privKey_)));
}

std::string TarvitProtocol::HandleNewResp(std::string_view resp) {
  const auto lines = HandshakeText::SplitLines(resp);
  if (lines.size() != 2) return "the answer does not have two lines";
  const auto session = HandshakeText::ParseUnsigned(lines[0]);
  if (!session) return "the session number is not a decimal number";
  const auto serverKey = HandshakeText::DecodeKey(lines[1]);
  if (!serverKey) return "the public key is not Base64 of 8 bytes";
  if (!DH64::ValidPublicKey(*serverKey)) return "the public key is outside [2, p - 2]";
  // State changes only after all checks have passed.
  session_ = *session;
  const auto secret = ToLittleEndian(DH64::Secret(privKey_, *serverKey));
  std::copy(secret.begin(), secret.end(), secret_.begin());
  encodeCipher_ = NewRC4Cipher(secret_);
  // Both ciphers start from the same key but advance separately, one per direction.
  decodeCipher_ = NewRC4Cipher(secret_);
  handshakeType_ = HandshakeType::kReuse;
  return {};
}

void TarvitProtocol::SendReuseReq() {
  // Counts attempts, answered or not, so the signed text differs each time.
  ++handshakeCount_;
  const std::string text = std::to_string(session_) + "\n" + std::to_string(handshakeCount_) + "\n" +
                           std::to_string(recvBytes_) + "\n";
  const Digest proof = HMAC(Hash(core::AsBytes(text)), secret_);
  SendPacket(text + core::Base64Encode(proof));
}

std::string TarvitProtocol::HandleReuseResp(std::string_view resp) {
  const auto lines = HandshakeText::SplitLines(resp);
  if (lines.size() != 2) return "the answer does not have two lines";
  const auto received = HandshakeText::ParseSigned(lines[0]);
  if (!received) return "the received count is not a decimal number";
  const auto status = HandshakeText::ParseUnsigned(lines[1]);
  if (!status) return "the status is not a decimal number";
  if (*status != 200) return "status " + std::string(lines[1]);
  const std::int64_t r = *received;
  if (sendBytes_ == r) return {};
  if (sendBytes_ < r) return "the server claims " + std::to_string(r) + " bytes, " + std::to_string(sendBytes_) + " were sent";
  // Both are signed 64-bit and r is smaller, so the difference fits unsigned 64 bits.
  const std::uint64_t missing = static_cast<std::uint64_t>(sendBytes_) - static_cast<std::uint64_t>(r);
  // With 1000 bytes sent and 900 received, 100 are missing and must still be in the cache. A
  // negative r makes the gap larger than everything sent.
  if (missing > sendCache_.Length()) {
    return std::to_string(missing) + " bytes are missing, " + std::to_string(sendCache_.Length()) + " are kept";
  }
  // Goes around ProcessSendData, since these bytes are already encrypted and counted. It runs
  // before handshaked_ is set, so the tail precedes new data.
  sender_(*sendCache_.Read(static_cast<std::size_t>(missing)));
  return {};
}

TarvitProtocol::Digest TarvitProtocol::Hash(std::span<const std::uint8_t> buff) {
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 1315423911;
  // Both hashes rely on unsigned wraparound at 32 bits. For the single byte 97, h1 becomes 5381 *
  // 33 + 97 = 177670, stored as 06 B6 02 00.
  for (const std::uint8_t b : buff) {
    h1 = h1 * 33 + b;
    h2 ^= (h2 << 5) + b + (h2 >> 2);
  }
  const auto a = ToLittleEndian(h1);
  const auto c = ToLittleEndian(h2);
  return {a[0], a[1], a[2], a[3], c[0], c[1], c[2], c[3]};
}

// Not the standard HMAC construction, so a library HMAC cannot replace it.
TarvitProtocol::Digest TarvitProtocol::HMAC(std::span<const std::uint8_t, 8> x, std::span<const std::uint8_t, 8> y) {
  std::array<std::uint8_t, 48> input{};
  for (std::size_t i = 0; i < 3; ++i) {
    std::copy(x.begin(), x.end(), input.begin() + static_cast<std::ptrdiff_t>(16 * i));
    std::copy(y.begin(), y.end(), input.begin() + static_cast<std::ptrdiff_t>(16 * i + 8));
  }
  const auto d = core::Md5(input);
  Digest out{};
  for (std::size_t i = 0; i < 8; ++i) out[i] = d[i] ^ d[i + 8];
  return out;
}

core::RC4 TarvitProtocol::NewRC4Cipher(std::span<const std::uint8_t, 8> secret) {
  std::array<std::uint8_t, 32> key{};
  // i is 64 bits wide so that ToLittleEndian yields the 8 bytes HMAC takes. Part 2 fills key bytes
  // 16 to 23.
  for (std::uint64_t i = 0; i < 4; ++i) {
    const auto part = HMAC(secret, std::span<const std::uint8_t, 8>(ToLittleEndian(i)));
    std::copy(part.begin(), part.end(), key.begin() + static_cast<std::ptrdiff_t>(8 * i));
  }
  return core::RC4(key);
}

}  // namespace Halvern
