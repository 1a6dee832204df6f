// The server's side of one stream session: its ciphers, byte counts, the last bytes it sent (to
// resend after a reconnection), the application handler and the connection currently carrying
// it, if any. Lives across reconnections. Used on the server's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/bytes.h"
#include "core/digest.h"
#include "core/rc4.h"
#include "devserver/server_report.h"
#include "devserver/stream_handler.h"
#include "network/ring_buffer.h"
#include "network/tarvit_protocol.h"

namespace devserver {

class ServerConnection;

class ServerSession final : public SessionChannel {
 public:
  using Digest = Halvern::TarvitProtocol::Digest;
  // Called after stream bytes went either way, with their count.
  using TrafficHook = std::function<void(ServerSession&, std::size_t)>;

  ServerSession(std::uint64_t id, const Digest& secret, std::unique_ptr<StreamHandler> handler,
                std::size_t bufferSize, TrafficHook onTraffic);

  std::uint64_t Id() const override { return id_; }
  // Encrypts, counts and keeps the bytes, and writes them if a connection carries the session.
  void Send(std::span<const std::uint8_t> data) override;
  // The same without writing: for bytes that leave together with a handshake answer.
  core::Bytes Produce(std::span<const std::uint8_t> data);
  // Decrypts bytes of the client's stream and hands them to the handler.
  void Receive(std::span<const std::uint8_t> wire);

  const Digest& Secret() const { return secret_; }
  std::int64_t SendBytes() const { return sendBytes_; }
  std::int64_t RecvBytes() const { return recvBytes_; }
  const Halvern::RingBuffer& SendCache() const { return sendCache_; }

  // Reuse count of the last accepted resumption; a request must name a larger one.
  std::int64_t lastReuse = 0;

  ServerConnection* Connection() const { return connection_; }
  void Attach(ServerConnection* connection);
  void Detach() { connection_ = nullptr; }

  // Counts so far; with final set also the digests, after which the session takes no more bytes.
  SessionReport Report(bool final);

 private:
  std::uint64_t id_;
  Digest secret_;
  core::RC4 encode_;
  core::RC4 decode_;
  std::int64_t sendBytes_ = 0;
  std::int64_t recvBytes_ = 0;
  Halvern::RingBuffer sendCache_;
  core::Hasher receivedDigest_{core::HashKind::Sha1};
  core::Hasher sentDigest_{core::HashKind::Sha1};
  std::unique_ptr<StreamHandler> handler_;
  TrafficHook onTraffic_;
  ServerConnection* connection_ = nullptr;
  std::uint32_t connections_ = 0;
  bool finished_ = false;
  std::string receivedSha1_;
  std::string sentSha1_;
};

}  // namespace devserver
