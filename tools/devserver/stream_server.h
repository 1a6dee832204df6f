// The dev server's stream logic, independent of listening: answers new-session and resumption
// requests on accepted connections, keeps the sessions across reconnections, feeds their
// handlers, and injects the faults of its options. Used on the server's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "devserver/cut_plan.h"
#include "devserver/dev_server_options.h"
#include "devserver/server_connection.h"
#include "devserver/server_report.h"
#include "devserver/server_session.h"
#include "devserver/stream_handler.h"

namespace devserver {

class StreamServer {
 public:
  // Bytes kept for resending per session, as on the client.
  static constexpr std::size_t kResendBufferSize = 65536;
  // Sessions kept at most; beyond it the oldest one without a connection is forgotten.
  static constexpr std::size_t kMaxSessions = 256;
  // Handshake requests are far shorter; a longer length prefix ends the connection.
  static constexpr std::size_t kMaxRequestSize = 1024;

  StreamServer(DevServerOptions options, HandlerFactory handlers);

  void OnAccepted(const std::shared_ptr<ServerConnection>& connection);
  // Sends the bytes on every session, as its application would.
  void Broadcast(std::span<const std::uint8_t> data);
  void CloseAll();
  ServerReport Report(bool final);

 private:
  void OnData(ServerConnection& connection, std::span<const std::uint8_t> data);
  void OnClosed(ServerConnection& connection);
  void HandleRequest(ServerConnection& connection, std::string_view body);
  void NewSession(ServerConnection& connection, std::string_view key);
  void Resume(ServerConnection& connection, std::string_view body);
  // Frames the answer and writes it, with stream bytes after it in the same write.
  void Answer(ServerConnection& connection, const std::string& text, const core::Bytes& after = {});
  void Refuse(ServerConnection& connection, const std::string& why, const std::string& answer = {});
  void OnTraffic(ServerSession& session, std::size_t count);
  void Forget();
  void Note(const std::string& text) const;

  DevServerOptions options_;
  HandlerFactory handlers_;
  std::map<std::uint64_t, std::shared_ptr<ServerSession>> sessions_;
  std::set<std::shared_ptr<ServerConnection>> connections_;
  std::uint64_t nextSession_ = 1;
  std::uint64_t traffic_ = 0;
  CutPlan cutPlan_;
  ServerReport counters_;
};

}  // namespace devserver
