// A short conversation with the game server's echo application through the network front
// (NetworkManager, whose transport carries the reconnecting encrypted stream): it resets the
// front, connects, sends a few messages one after another (the later ones larger than a socket
// read, so they come back in pieces) and checks that each comes back whole and unchanged before
// sending the next. Then it resets the front again, which closes the connection.
//
// Main thread. The front hands over what happened every 0.03 s of game time; Poll() once per
// frame checks the time limit. Finished() once everything came back, or on the first failure
// (connection refused or lost, wrong bytes, time-out).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "client/server_address.h"
#include "core/bytes.h"
#include "network/network_manager.h"
#include "platform/engine/ref.h"

namespace client {

struct EchoReport {
  bool connected = false;       // the connection came up (before the handshake)
  int sent = 0;
  int echoed = 0;               // messages that came back whole and unchanged
  std::size_t echoedBytes = 0;
  double maxRoundTripMs = 0;    // slowest message, send to last byte back
  std::string error;            // why the conversation ended early, or empty
};

class EchoProbe {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts connecting at once. launch numbers the messages of this conversation. Throws
  // std::runtime_error when the network front is gone (the engine is shutting down).
  EchoProbe(const ServerAddress& server, int launch, Clock::duration timeout = std::chrono::seconds(5));
  ~EchoProbe();
  EchoProbe(const EchoProbe&) = delete;
  EchoProbe& operator=(const EchoProbe&) = delete;

  void Poll();
  bool Finished() const { return finished_; }
  const EchoReport& Report() const { return report_; }

  // The messages of one conversation.
  static std::vector<core::Bytes> Messages(int launch);

 private:
  void OnDispatch(const Halvern::NetworkManager::DispatchArgument& argument);
  void SendNext();
  void Received(const core::Bytes& data);
  void Fail(std::string why);
  void Finish();

  engine::Ref<Halvern::NetworkManager> network_;
  std::vector<core::Bytes> messages_;
  core::Bytes pending_;  // bytes of the current message's echo received so far
  Clock::time_point deadline_;
  Clock::time_point sentAt_;
  EchoReport report_;
  bool finished_ = false;
};

}  // namespace client
