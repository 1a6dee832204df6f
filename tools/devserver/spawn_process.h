// Starts a program with its stdout and stderr going into one pipe that the caller reads.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace devserver {

struct SpawnedProcess {
  pid_t pid = -1;
  // The read end of the output pipe (close-on-exec); the caller closes it.
  int output = -1;
};

// args[0] is the executable's path. Throws std::runtime_error when the pipe or the process
// cannot be made.
SpawnedProcess SpawnWithOutputPipe(std::vector<std::string> args);

}  // namespace devserver
