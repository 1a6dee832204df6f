// Runs a shell command line and collects what it prints on its standard output (redirect
// standard error in the line to keep it too) and its exit status. Shared by the tests that start
// the client executable.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct CommandOutcome {
  int status = -1;  // the exit status; -1 when the command could not start or did not exit
  std::string output;
};

inline CommandOutcome RunShellCommand(const std::string& command) {
  CommandOutcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace testsupport
