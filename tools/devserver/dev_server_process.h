// The dev server as a separate process, for tests that need it outside their own: starts the
// executable, waits until it listens, and stops it with SIGTERM. A time limit is always passed
// on (two minutes unless the options give one), so a test that dies never leaves it running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "devserver/dev_server_options.h"
#include "devserver/server_report.h"

namespace devserver {

class DevServerProcess {
 public:
  static constexpr double kDefaultMaxSeconds = 120;

  // Throws std::runtime_error when the process cannot start or does not listen in time (the
  // message carries its output).
  DevServerProcess(const std::filesystem::path& executable, DevServerOptions options,
                   std::chrono::milliseconds startTimeout = std::chrono::seconds(10));
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  std::uint16_t Port() const { return port_; }
  pid_t Pid() const { return pid_; }

  // Asks it to stop (SIGTERM; SIGKILL after the time-out) and returns its exit status, or -1
  // when it had to be killed or ended by a signal. Later calls return the same.
  int Stop(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until it ends by itself (its time limit); none when it is still running after timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // The report it wrote when stopping; throws std::runtime_error when it wrote none.
  ServerReport Report() const;
  // Everything it wrote to stdout and stderr so far.
  std::string Output() const;

 private:
  void ReadOutput(int fd);
  // Reaps the process if it has ended; true when it has.
  bool Reap(bool block);

  DevServerOptions options_;
  std::filesystem::path reportPath_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::optional<int> status_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable outputChanged_;
  std::string output_;
  bool outputClosed_ = false;
};

}  // namespace devserver
