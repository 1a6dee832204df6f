// The dev game server in-process: listens on the loopback addresses, runs the stream server on a
// thread of its own, and stops by itself after the options' time limit.
//
//   devserver::DevServer server(options);
//   server.Start();
//   transport.Connect(server.Addresses().front(), server.Port());
//   ...
//   devserver::ServerReport report = server.Stop();
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <asio/ip/address.hpp>

#include "core/bytes.h"
#include "devserver/content_server.h"
#include "devserver/dev_server_options.h"
#include "devserver/server_report.h"
#include "devserver/stream_handler.h"

namespace devserver {

class DevServer {
 public:
  // handlers: the application of each session; when empty, the one the options name.
  explicit DevServer(DevServerOptions options, HandlerFactory handlers = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Stops the server on SIGINT and SIGTERM (for the executable); call before Start.
  void StopOnSignals();
  // Binds every address and starts serving. Throws std::runtime_error when it cannot listen.
  void Start();

  std::uint16_t Port() const;
  // The addresses listened on: 127.0.0.1 and/or ::1.
  const std::vector<asio::ip::address>& Addresses() const;

  // The content service, when the options ask for one (running after Start).
  const ContentServer* Content() const;

  // Sends the bytes on every session, as the application would.
  void Broadcast(core::Bytes data);
  // The counters so far, without digests.
  ServerReport Snapshot();
  // Waits until the server has stopped serving (time limit, signal or Stop); false on time-out.
  bool WaitStopped(std::chrono::milliseconds timeout);
  void WaitStopped();
  // Stops serving, closes every connection and returns the final report with digests; later
  // calls return the same report.
  ServerReport Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
