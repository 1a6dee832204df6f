// Helpers for the network tests: bounded waits, event collection, log capture, process counts.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/log.h"
#include "loopback_server.h"
#include "network/event.h"

namespace nettest {

using Halvern::Event;
using Halvern::EventList;
using Type = Halvern::Event::Type;

// Polls pred until it holds or the time is up.
inline bool Eventually(const std::function<bool()>& pred, milliseconds timeout = kWait) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Keeps every event taken from a source (Transport::GetEventList or Connection::GetEventList).
class EventCollector {
 public:
  explicit EventCollector(std::function<std::optional<EventList>()> source) : source_(std::move(source)) {}

  void Poll() {
    while (auto list = source_()) {
      for (auto& ev : *list) events_.push_back(std::move(ev));
    }
  }

  bool WaitFor(const std::function<bool(const EventList&)>& pred, milliseconds timeout = kWait) {
    return Eventually([&] {
      Poll();
      return pred(events_);
    }, timeout);
  }

  bool WaitCount(Type type, std::size_t count, milliseconds timeout = kWait) {
    return WaitFor([&](const EventList&) { return Count(type) >= count; }, timeout);
  }

  // Collects whatever else arrives within the time.
  void Settle(milliseconds time) {
    Eventually([&] { Poll(); return false; }, time);
  }

  std::size_t Count(Type type) const {
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(), [&](const Event& ev) { return ev.type == type; }));
  }

  // Index of the nth (from 1) event of the type, or the number of events if there is none.
  std::size_t IndexOf(Type type, std::size_t nth) const {
    for (std::size_t i = 0; i < events_.size(); ++i) {
      if (events_[i].type == type && --nth == 0) return i;
    }
    return events_.size();
  }

  // The types in arrival order, received chunks merged into one entry each run.
  std::vector<Type> Types() const {
    std::vector<Type> types;
    for (const auto& ev : events_) {
      if (ev.type == Type::kReadCompleted && !types.empty() && types.back() == Type::kReadCompleted) continue;
      types.push_back(ev.type);
    }
    return types;
  }

  // Received bytes, as text, of the events from index `from` on.
  std::string Received(std::size_t from = 0) const {
    std::string text;
    for (std::size_t i = from; i < events_.size(); ++i) {
      if (events_[i].type == Type::kReadCompleted) text.append(events_[i].data.begin(), events_[i].data.end());
    }
    return text;
  }

  const EventList& Events() const { return events_; }

 private:
  std::function<std::optional<EventList>()> source_;
  EventList events_;
};

// Records log lines while in scope.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()) { Halvern::Log::AddLogger(sink_); }
  ~LogCapture() { Halvern::Log::RemoveLogger(sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines at the level that contain every fragment.
  std::size_t Count(Halvern::LogLevel level, const std::vector<std::string>& fragments) const {
    std::lock_guard lock(sink_->mutex);
    return static_cast<std::size_t>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](const auto& line) {
      return line.first == level && std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
               return line.second.find(f) != std::string::npos;
             });
    }));
  }

 private:
  struct Sink : Halvern::Logger {
    void WriteLog(Halvern::LogLevel level, const std::string& message) override {
      std::lock_guard lock(mutex);
      lines.emplace_back(level, message);
    }
    mutable std::mutex mutex;
    std::vector<std::pair<Halvern::LogLevel, std::string>> lines;
  };
  std::shared_ptr<Sink> sink_;
};

inline std::size_t ThreadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Open descriptors of this process that are sockets.
inline std::size_t SocketCount() {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (!ec && target.rfind("socket:", 0) == 0) ++n;
  }
  return n;
}

}  // namespace nettest
