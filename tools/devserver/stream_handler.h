// The application behind the dev server's stream: it gets the decrypted bytes of a session and
// answers through it. One handler per session; called on the server's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace devserver {

// What a handler can do with its session.
class SessionChannel {
 public:
  virtual ~SessionChannel() = default;
  virtual std::uint64_t Id() const = 0;
  // Encrypts and sends; while the client is away the bytes wait to be resent on its return.
  virtual void Send(std::span<const std::uint8_t> data) = 0;
};

class StreamHandler {
 public:
  virtual ~StreamHandler() = default;
  // Bytes of the client's stream, in order, each exactly once across reconnections.
  virtual void OnData(SessionChannel& session, std::span<const std::uint8_t> data) = 0;
};

using HandlerFactory = std::function<std::unique_ptr<StreamHandler>()>;

// Sends every byte straight back.
class EchoHandler final : public StreamHandler {
 public:
  void OnData(SessionChannel& session, std::span<const std::uint8_t> data) override { session.Send(data); }
};

// Takes everything and answers nothing.
class SinkHandler final : public StreamHandler {
 public:
  void OnData(SessionChannel&, std::span<const std::uint8_t>) override {}
};

// The handlers the command line can name: "echo" and "sink". Throws std::invalid_argument for
// any other name.
HandlerFactory HandlerByName(const std::string& name);

}  // namespace devserver
