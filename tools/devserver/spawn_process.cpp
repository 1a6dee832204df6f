/*
 * Builds a null-terminated argv over the caller's strings, points the child's stdout and stderr at
 * one pipe, and hands the read end back with the pid.
 */
#include "devserver/spawn_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace devserver {

SpawnedProcess SpawnWithOutputPipe(std::vector<std::string> args) {
  if (args.empty()) throw std::runtime_error("no program to start");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int fds[2];
  // O_CLOEXEC keeps both original ends out of the started program; dup2 makes copies without the
  // flag, so its stdout and stderr stay open.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  SpawnedProcess process;
  const int rc = ::posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // posix_spawn returns its error number, so strerror gets rc and not errno.
  if (rc != 0) {
    ::close(fds[0]);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  }
  process.output = fds[0];
  return process;
}

}  // namespace devserver
