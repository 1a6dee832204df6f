// Runs a program to its end with stdout and stderr collected, killing it if it outlives a time
// limit, so a test that starts one never waits for it forever.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "devserver/spawn_process.h"

namespace streamtest {

struct ProcessResult {
  // The exit status, or -1 when it was killed or ended by a signal.
  int status = -1;
  bool timedOut = false;
  std::string output;
};

inline ProcessResult RunProcess(std::vector<std::string> args, std::chrono::milliseconds limit) {
  const devserver::SpawnedProcess process = devserver::SpawnWithOutputPipe(std::move(args));
  const pid_t pid = process.pid;
  const int output = process.output;

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd readable{output, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(output);
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace streamtest
