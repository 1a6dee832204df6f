/*
 * Carries both directions of a session's stream across changing connections. The digests and the
 * handler see plain bytes, while the connection and sendCache_ see encrypted ones. Both ciphers
 * are running key streams, so bytes must pass through them once and in stream order. Report(true)
 * ends the session: afterwards Receive drops its input and Produce throws.
 */
#include "devserver/server_session.h"

#include <stdexcept>
#include <utility>

#include "core/hex.h"
#include "devserver/server_connection.h"

namespace devserver {

ServerSession::ServerSession(std::uint64_t id, const Digest& secret, std::unique_ptr<StreamHandler> handler,
                             std::size_t bufferSize, TrafficHook onTraffic)
    : id_(id),
      secret_(secret),
      encode_(Halvern::TarvitProtocol::NewRC4Cipher(secret)),
      decode_(Halvern::TarvitProtocol::NewRC4Cipher(secret)),
      sendCache_(bufferSize),
      handler_(std::move(handler)),
      onTraffic_(std::move(onTraffic)) {}

core::Bytes ServerSession::Produce(std::span<const std::uint8_t> data) {
  if (finished_) throw std::logic_error("ServerSession: the session has ended");
  sentDigest_.Update(data);
  core::Bytes wire = encode_.XORKeyStream(data);
  sendBytes_ += static_cast<std::int64_t>(wire.size());
  // Keeps the encrypted form, so a resend can repeat the same bytes without moving the cipher on.
  sendCache_.Write(wire);
  return wire;
}

void ServerSession::Send(std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  core::Bytes wire = Produce(data);
  // Without a connection the bytes have still been counted and cached by Produce.
  if (connection_ != nullptr) connection_->Write(std::move(wire));
  onTraffic_(*this, data.size());
}

void ServerSession::Receive(std::span<const std::uint8_t> wire) {
  if (finished_ || wire.empty()) return;
  core::Bytes data = decode_.XORKeyStream(wire);
  recvBytes_ += static_cast<std::int64_t>(data.size());
  receivedDigest_.Update(data);
  handler_->OnData(*this, data);
  // A handler that answers through Send from OnData triggers the hook for its answer before this
  // call.
  onTraffic_(*this, data.size());
}

void ServerSession::Attach(ServerConnection* connection) {
  connection_ = connection;
  ++connections_;
}

SessionReport ServerSession::Report(bool final) {
  // The digests are finalised once; later reports return the stored text.
  if (final && !finished_) {
    finished_ = true;
    receivedSha1_ = core::ToHex(receivedDigest_.Final());
    sentSha1_ = core::ToHex(sentDigest_.Final());
  }
  return {id_, recvBytes_, sendBytes_, receivedSha1_, sentSha1_, connections_};
}

}  // namespace devserver
