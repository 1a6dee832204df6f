/*
 * Runs the handshake on each accepted connection and ties the connection to a session that can
 * outlive it. Bytes gather in the connection's request buffer until a whole request is there;
 * HandleRequest then starts a session or resumes one, and later bytes go straight to the session.
 * When a connection closes, its session is detached but stays in sessions_, where Resume finds it
 * by id. Sessions report their traffic back through OnTraffic, which closes connections as the
 * options ask.
 */
#include "devserver/stream_server.h"

#include <iostream>
#include <utility>

#include <openssl/crypto.h>

#include "network/byte_order.h"
#include "network/dh64.h"
#include "network/handshake_packet.h"
#include "network/handshake_text.h"
#include "network/tarvit_protocol.h"

namespace devserver {

using Halvern::DH64;
using Halvern::HandshakePacket;
using Halvern::HandshakeText;
using Halvern::TarvitProtocol;

namespace {

constexpr std::chrono::milliseconds kSplitPause{30};

}  // namespace

// cutPlan_ is built from options_ because the parameter has been moved from by then. This relies
// on options_ being declared before cutPlan_ in the class, since members are initialized in
// declaration order.
StreamServer::StreamServer(DevServerOptions options, HandlerFactory handlers)
    : options_(std::move(options)),
      handlers_(std::move(handlers)),
      cutPlan_(options_.cuts, options_.cutSpan, DevServerOptions::kMinCutGap, options_.seed) {}

void StreamServer::OnAccepted(const std::shared_ptr<ServerConnection>& connection) {
  ++counters_.accepted;
  // With refuse set to 2, the first two connections are closed here without entering connections_,
  // and the third is served.
  if (counters_.refused < options_.refuse) {
    ++counters_.refused;
    Note("connection " + std::to_string(connection->Number()) + ": refused");
    connection->Close();
    return;
  }
  // Goes in before Start, so that OnClosed finds an entry to erase. The callbacks hold a bare
  // this, so the server must still exist whenever they run.
  connections_.insert(connection);
  connection->Start([this](ServerConnection& c, std::span<const std::uint8_t> data) { OnData(c, data); },
                    [this](ServerConnection& c) { OnClosed(c); });
}

void StreamServer::OnData(ServerConnection& connection, std::span<const std::uint8_t> data) {
  if (connection.session) {
    // A connection the session has moved away from carries nothing any more.
    if (connection.session->Connection() == &connection) connection.session->Receive(data);
    return;
  }
  connection.request.insert(connection.request.end(), data.begin(), data.end());
  // The length prefix is judged as soon as it is in, without waiting for a body that could run to
  // 65535 bytes.
  if (connection.request.size() >= HandshakePacket::kHeaderSize &&
      Halvern::FromBigEndian<std::uint16_t>(connection.request) > kMaxRequestSize) {
    Refuse(connection, "handshake request longer than " + std::to_string(kMaxRequestSize) + " bytes");
    return;
  }
  const auto size = HandshakePacket::CompleteSize(connection.request);
  if (!size) return;
  const std::string body(HandshakePacket::Body(connection.request));
  // Bytes behind the request already belong to the stream. They are copied out before the buffer
  // is cleared, and reach the session only if the handshake gave the connection one and left it
  // open.
  const core::Bytes rest(connection.request.begin() + static_cast<std::ptrdiff_t>(*size), connection.request.end());
  connection.request.clear();
  HandleRequest(connection, body);
  if (connection.Open() && connection.session && !rest.empty()) connection.session->Receive(rest);
}

void StreamServer::OnClosed(ServerConnection& connection) {
  // After a resumption the session may already point at a newer connection, which must not be
  // detached when the old one closes.
  if (connection.session && connection.session->Connection() == &connection) connection.session->Detach();
  Note("connection " + std::to_string(connection.Number()) + ": closed");
  // This may drop the last owner, so nothing may use the connection afterwards.
  connections_.erase(connection.shared_from_this());
}

void StreamServer::HandleRequest(ServerConnection& connection, std::string_view body) {
  const auto lines = HandshakeText::SplitLines(body);
  if (lines.size() == 2 && lines[0] == "0") {
    NewSession(connection, lines[1]);
  } else if (lines.size() == 4) {
    Resume(connection, body);
  } else {
    Refuse(connection, "malformed handshake request");
  }
}

void StreamServer::NewSession(ServerConnection& connection, std::string_view key) {
  const auto clientKey = HandshakeText::DecodeKey(key);
  if (!clientKey || !DH64::ValidPublicKey(*clientKey)) {
    Refuse(connection, "new session with an unusable client key");
    return;
  }
  const std::uint64_t privKey = DH64::RandomPrivateKey();
  const auto secretBytes = Halvern::ToLittleEndian(DH64::Secret(privKey, *clientKey));
  TarvitProtocol::Digest secret{};
  std::copy(secretBytes.begin(), secretBytes.end(), secret.begin());
  Forget();
  const std::uint64_t id = nextSession_++;
  auto session = std::make_shared<ServerSession>(id, secret, handlers_(), kResendBufferSize,
                                                 [this](ServerSession& s, std::size_t n) { OnTraffic(s, n); });
  sessions_[id] = session;
  // Produced before the answer so that Answer can send these bytes right behind it. The session is
  // attached only after that, which keeps the handshake answer first on the connection.
  const core::Bytes after = options_.appendData.empty() ? core::Bytes() : session->Produce(core::AsBytes(options_.appendData));
  Answer(connection, std::to_string(id) + "\n" + HandshakeText::EncodeKey(DH64::PublicKey(privKey)), after);
  connection.session = session;
  session->Attach(&connection);
  Note("connection " + std::to_string(connection.Number()) + ": new session " + std::to_string(id));
}

void StreamServer::Resume(ServerConnection& connection, std::string_view body) {
  const auto lines = HandshakeText::SplitLines(body);
  const auto id = HandshakeText::ParseUnsigned(lines[0]);
  const auto count = HandshakeText::ParseUnsigned(lines[1]);
  const auto clientReceived = HandshakeText::ParseSigned(lines[2]);
  const auto proof = HandshakeText::DecodeKey(lines[3]);
  if (!id || !count || !clientReceived || !proof) {
    Refuse(connection, "malformed resumption request", "0\n400");
    return;
  }
  const auto found = sessions_.find(*id);
  if (found == sessions_.end()) {
    Refuse(connection, "resumption of unknown session " + std::to_string(*id), "0\n404");
    return;
  }
  ServerSession& session = *found->second;
  // The proof covers the first three lines with their line feeds: the body less the length of the
  // fourth line.
  const std::string_view text = body.substr(0, body.size() - lines[3].size());
  const auto expected = TarvitProtocol::HMAC(TarvitProtocol::Hash(core::AsBytes(text)), session.Secret());
  const core::Bytes given = Halvern::ToLeu64(*proof);
  if (CRYPTO_memcmp(expected.data(), given.data(), expected.size()) != 0) {
    Refuse(connection, "resumption of session " + std::to_string(*id) + " with a wrong proof", "0\n401");
    return;
  }
  // Each accepted count must be higher than the last one: after 5, a request with 5 gets 409 and
  // one with 6 passes.
  if (*count <= static_cast<std::uint64_t>(session.lastReuse) || *count > INT32_MAX) {
    Refuse(connection, "resumption of session " + std::to_string(*id) + " with a used count", "0\n409");
    return;
  }
  const std::int64_t sent = session.SendBytes();
  // With 1000 bytes sent and 900 received, the missing 100 must still be in the send cache. A
  // client that claims more than was sent, or lacks more than the cache holds, gets 410.
  if (*clientReceived < 0 || *clientReceived > sent ||
      static_cast<std::uint64_t>(sent - *clientReceived) > session.SendCache().Length()) {
    Refuse(connection, "resumption of session " + std::to_string(*id) + " beyond what can be resent",
           std::to_string(session.RecvBytes()) + "\n410");
    return;
  }
  // The session changes only from here on, so a refused request leaves it and its present
  // connection as they were.
  session.lastReuse = static_cast<std::int64_t>(*count);
  if (ServerConnection* old = session.Connection()) {
    // Detached before the close, so that OnClosed no longer sees the old connection as the
    // session's own.
    session.Detach();
    old->Close();
  }
  const core::Bytes resend = *session.SendCache().Read(static_cast<std::size_t>(sent - *clientReceived));
  const std::int64_t claimed = session.RecvBytes() + static_cast<std::int64_t>(options_.reuseExtra);
  Answer(connection, std::to_string(claimed) + "\n" + std::to_string(options_.reuseStatus.value_or(200)), resend);
  connection.session = found->second;
  session.Attach(&connection);
  ++counters_.resumed;
  Note("connection " + std::to_string(connection.Number()) + ": resumed session " + std::to_string(*id) +
       ", resending " + std::to_string(resend.size()) + " bytes");
}

void StreamServer::Answer(ServerConnection& connection, const std::string& text, const core::Bytes& after) {
  core::Bytes packet = HandshakePacket::Frame(text);
  packet.insert(packet.end(), after.begin(), after.end());
  if (!options_.splitAnswer) {
    connection.Write(std::move(packet));
    return;
  }
  // The length prefix and the first line, then the rest after a pause.
  const std::size_t feed = text.find('\n');
  // For the text "12\n200" the feed is at 2, so the first write holds the header and "12\n", the
  // second "200" and the stream bytes.
  const std::size_t split = HandshakePacket::kHeaderSize + (feed == std::string::npos ? text.size() / 2 : feed + 1);
  connection.Write(core::Bytes(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(split)));
  connection.Write(core::Bytes(packet.begin() + static_cast<std::ptrdiff_t>(split), packet.end()), kSplitPause);
}

void StreamServer::Refuse(ServerConnection& connection, const std::string& why, const std::string& answer) {
  ++counters_.failedHandshakes;
  Note("connection " + std::to_string(connection.Number()) + ": " + why);
  if (answer.empty()) {
    connection.Close();
    return;
  }
  Answer(connection, answer);
  connection.CloseAfterWrites();
}

// traffic_ adds up all sessions for the cut plan, while carried belongs to one connection and is
// held against dropAfter. With dropAfter at 1000, a connection at 990 that carries 20 more is cut
// at 1010; 0 turns this limit off. Traffic without a connection still counts but does not advance
// the plan.
void StreamServer::OnTraffic(ServerSession& session, std::size_t count) {
  traffic_ += count;
  ServerConnection* connection = session.Connection();
  if (connection == nullptr) return;
  connection->carried += count;
  bool cut = options_.dropAfter > 0 && connection->carried >= options_.dropAfter;
  if (cutPlan_.Due(traffic_)) {
    cutPlan_.Advance();
    cut = true;
  }
  if (!cut) return;
  ++counters_.cuts;
  Note("connection " + std::to_string(connection->Number()) + ": cut after " + std::to_string(connection->carried) +
       " stream bytes");
  connection->Close();
}

void StreamServer::Broadcast(std::span<const std::uint8_t> data) {
  for (auto& [id, session] : sessions_) session->Send(data);
}

void StreamServer::CloseAll() {
  // Iterates over a copy, because closing a connection leads to OnClosed, which erases from
  // connections_.
  const auto connections = connections_;
  for (const auto& connection : connections) connection->Close();
}

ServerReport StreamServer::Report(bool final) {
  // The session reports go into the copy, so they do not pile up in counters_ from one call to the
  // next.
  ServerReport report = counters_;
  for (auto& [id, session] : sessions_) report.sessions.push_back(session->Report(final));
  return report;
}

void StreamServer::Forget() {
  if (sessions_.size() < kMaxSessions) return;
  // Ids only grow and the map is ordered by them, so the first session found without a connection
  // is the oldest.
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (it->second->Connection() == nullptr) {
      sessions_.erase(it);
      return;
    }
  }
}

void StreamServer::Note(const std::string& text) const {
  if (options_.verbose) std::cerr << "ravelmoor-devserver: " << text << '\n';
}

}  // namespace devserver
