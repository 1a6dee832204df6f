// Stream protocols for driving the transport in tests. They run on the transport's worker;
// what the test reads back is shared under a lock.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "network/i_reuse_protocol.h"

namespace nettest {

inline std::string Text(const core::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Pass-through that records every buffer the transport hands over for writing.
class RecordingProtocol : public Halvern::IReuseProtocol {
 public:
  struct Record {
    std::vector<std::string> Writes() const {
      std::lock_guard lock(mutex);
      return writes;
    }
    mutable std::mutex mutex;
    std::vector<std::string> writes;
  };

  static Halvern::ReuseProtocolFactory Factory(std::shared_ptr<Record> record) {
    return [record](std::size_t, Halvern::ProtocolSender, Halvern::ReuseFailHandler) {
      return std::make_unique<RecordingProtocol>(record);
    };
  }

  explicit RecordingProtocol(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  bool Handshaked() const override { return true; }
  void OnConnected(bool) override {}
  core::Bytes ProcessSendData(core::Bytes buff) override {
    std::lock_guard lock(record_->mutex);
    record_->writes.push_back(Text(buff));
    return buff;
  }
  std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) override { return buff; }

 private:
  std::shared_ptr<Record> record_;
};

// A small handshake in the manner of the real protocol: on connect it sends "HELLO" directly;
// the server's "OK\n" completes the handshake (bytes after it are application data) and its
// "NO\n" is a refused resumption.
class HandshakeProtocol : public Halvern::IReuseProtocol {
 public:
  static Halvern::ReuseProtocolFactory Factory() {
    return [](std::size_t, Halvern::ProtocolSender sender, Halvern::ReuseFailHandler onReuseFail) {
      return std::make_unique<HandshakeProtocol>(std::move(sender), std::move(onReuseFail));
    };
  }

  HandshakeProtocol(Halvern::ProtocolSender sender, Halvern::ReuseFailHandler onReuseFail)
      : sender_(std::move(sender)), onReuseFail_(std::move(onReuseFail)) {}

  bool Handshaked() const override { return handshaked_; }
  void OnConnected(bool succ) override {
    handshaked_ = false;
    answer_.clear();
    if (succ) sender_(core::Bytes{'H', 'E', 'L', 'L', 'O'});
  }
  core::Bytes ProcessSendData(core::Bytes buff) override { return buff; }
  std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) override {
    if (handshaked_) return buff;
    answer_ += Text(buff);
    if (answer_.size() < 3) return std::nullopt;
    if (answer_.compare(0, 3, "NO\n") == 0) {
      answer_.clear();
      onReuseFail_();
      return std::nullopt;
    }
    if (answer_.compare(0, 3, "OK\n") != 0) throw std::runtime_error("unexpected handshake answer");
    handshaked_ = true;
    if (answer_.size() == 3) return std::nullopt;
    return core::Bytes(answer_.begin() + 3, answer_.end());
  }

 private:
  Halvern::ProtocolSender sender_;
  Halvern::ReuseFailHandler onReuseFail_;
  bool handshaked_ = false;
  std::string answer_;
};

// Pass-through that fails on any chunk containing "BAD", as a protocol does on a hostile frame.
class FaultyProtocol : public Halvern::IReuseProtocol {
 public:
  static Halvern::ReuseProtocolFactory Factory() {
    return [](std::size_t, Halvern::ProtocolSender, Halvern::ReuseFailHandler) {
      return std::make_unique<FaultyProtocol>();
    };
  }

  bool Handshaked() const override { return true; }
  void OnConnected(bool) override {}
  core::Bytes ProcessSendData(core::Bytes buff) override { return buff; }
  std::optional<core::Bytes> ProcessRecvData(core::Bytes buff) override {
    if (Text(buff).find("BAD") != std::string::npos) throw std::runtime_error("malformed frame from server");
    return buff;
  }
};

}  // namespace nettest
