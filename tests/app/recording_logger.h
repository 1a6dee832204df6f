// Test sink: records every line it receives and unregisters itself when the test ends.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/log.h"

namespace apptest {

class RecordingLogger : public Halvern::Logger {
 public:
  struct Entry {
    Halvern::LogLevel level;
    std::string line;
  };

  void WriteLog(Halvern::LogLevel level, const std::string& message) override {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, message});
  }

  std::vector<Entry> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Registers a RecordingLogger at a level for the lifetime of the scope.
class ScopedRecorder {
 public:
  explicit ScopedRecorder(Halvern::LogLevel level = Halvern::LogLevel::Debug)
      : logger_(std::make_shared<RecordingLogger>()) {
    logger_->Level = level;
    Halvern::Log::AddLogger(logger_);
  }
  ~ScopedRecorder() { Halvern::Log::RemoveLogger(logger_); }
  ScopedRecorder(const ScopedRecorder&) = delete;
  ScopedRecorder& operator=(const ScopedRecorder&) = delete;

  RecordingLogger& operator*() const { return *logger_; }
  RecordingLogger* operator->() const { return logger_.get(); }
  const std::shared_ptr<RecordingLogger>& Ptr() const { return logger_; }

 private:
  std::shared_ptr<RecordingLogger> logger_;
};

// Restores the global threshold when the scope ends.
class ScopedThreshold {
 public:
  explicit ScopedThreshold(Halvern::LogLevel level) : saved_(Halvern::Log::Threhold.load()) {
    Halvern::Log::Threhold = level;
  }
  ~ScopedThreshold() { Halvern::Log::Threhold = saved_; }
  ScopedThreshold(const ScopedThreshold&) = delete;
  ScopedThreshold& operator=(const ScopedThreshold&) = delete;

 private:
  Halvern::LogLevel saved_;
};

// The text of a line after its "yyyy-MM-dd HH:mm:ss.fff " time stamp.
inline std::string TextOf(const std::string& line) { return line.size() >= 24 ? line.substr(24) : ""; }

}  // namespace apptest
