/*
 * Talks to the server in lockstep: at most one message is under way, and its full echo triggers
 * the next. The constructor takes over the front's dispatch and connects; from then on OnDispatch
 * drives the work through SendNext and Received, while Poll only adds the time limit. The counters
 * in the report double as positions in the message list. Fail and Finish both end with a reset of
 * the front.
 */
#include "client/echo_probe.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "app/log.h"
#include "core/format.h"

namespace client {
namespace {

using Halvern::Log;

// The last message spans several socket reads (8192 bytes each).
constexpr std::size_t kMessageSizes[] = {0, 1000, 20000};

}  // namespace

std::vector<core::Bytes> EchoProbe::Messages(int launch) {
  std::vector<core::Bytes> messages;
  const int count = static_cast<int>(std::size(kMessageSizes));
  for (int i = 0; i < count; ++i) {
    // For launch 1 the three messages have 34, 1034 and 20034 bytes: the line of text, then the
    // filler.
    core::Bytes message = core::ToBytes(core::FormatArgs("ravelmoor launch {0}, message {1} of {2}", launch, i + 1, count));
    // A filler that runs through every byte value, so the ciphers see all of them.
    for (std::size_t k = 0; k < kMessageSizes[i]; ++k) message.push_back(static_cast<std::uint8_t>(k * 7 + i));
    messages.push_back(std::move(message));
  }
  return messages;
}

// The deadline is fixed here and covers the connection and all messages together, not each one.
EchoProbe::EchoProbe(const ServerAddress& server, int launch, Clock::duration timeout)
    : network_(Halvern::NetworkManager::Instance()), messages_(Messages(launch)), deadline_(Clock::now() + timeout) {
  if (!network_) throw std::runtime_error("the network front is gone");
  network_->Reset();
  network_->LuaDispatch = [this](const Halvern::NetworkManager::DispatchArgument& argument) { OnDispatch(argument); };
  Log::Info("Connecting to the game server at", server.ToString());
  network_->Connect(server.address.to_string(), server.port);
}

EchoProbe::~EchoProbe() {
  // Fail and Finish have already reset the front; doing it again could cut a connection opened
  // since.
  if (!finished_ && network_) network_->Reset();
}

void EchoProbe::Poll() {
  if (!finished_ && Clock::now() >= deadline_) Fail("no answer from the game server in time");
}

void EchoProbe::OnDispatch(const Halvern::NetworkManager::DispatchArgument& argument) {
  if (finished_) return;
  if (const bool* up = std::get_if<bool>(&argument)) {
    if (*up) {
      report_.connected = true;
      Log::Info("Connected to the game server");
      SendNext();
    } else {
      Fail(report_.connected ? "the game server closed the connection" : "cannot connect to the game server");
    }
  } else if (const core::Bytes* data = std::get_if<core::Bytes>(&argument)) {
    Received(*data);
  } else {
    Fail("the game server refused to resume the session");
  }
}

void EchoProbe::SendNext() {
  if (report_.sent == static_cast<int>(messages_.size())) {
    Finish();
    return;
  }
  pending_.clear();
  sentAt_ = Clock::now();
  network_->Send(messages_[static_cast<std::size_t>(report_.sent)]);
  ++report_.sent;
}

void EchoProbe::Received(const core::Bytes& data) {
  // Equal counts mean that no echo is outstanding, which also covers data arriving before the
  // first send.
  if (report_.sent == report_.echoed) {
    Fail("the game server sent " + std::to_string(data.size()) + " bytes nobody asked for");
    return;
  }
  const core::Bytes& expected = messages_[static_cast<std::size_t>(report_.echoed)];
  // The size test comes first so that std::equal cannot read past the end of expected. The third
  // message of launch 1 may arrive as 8192, 8192 and 3650 bytes; each piece is compared from the
  // offset pending_.size().
  if (pending_.size() + data.size() > expected.size() ||
      !std::equal(data.begin(), data.end(), expected.begin() + static_cast<std::ptrdiff_t>(pending_.size()))) {
    Fail("the echo of message " + std::to_string(report_.echoed + 1) + " differs from what was sent");
    return;
  }
  pending_.insert(pending_.end(), data.begin(), data.end());
  if (pending_.size() < expected.size()) return;

  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count();
  report_.maxRoundTripMs = std::max(report_.maxRoundTripMs, ms);
  report_.echoedBytes += expected.size();
  ++report_.echoed;
  Log::Debug("Echo", report_.echoed, "of", messages_.size(), "back:", expected.size(), "bytes");
  SendNext();
}

void EchoProbe::Fail(std::string why) {
  report_.error = std::move(why);
  Log::Error("Game server:", report_.error);
  // Set before the reset, so that OnDispatch ignores whatever might still be dispatched during it.
  finished_ = true;
  if (network_) network_->Reset();
}

void EchoProbe::Finish() {
  Log::Info("Game server echoed", report_.echoed, "messages,", report_.echoedBytes, "bytes");
  finished_ = true;
  if (network_) network_->Reset();
}

}  // namespace client
