/*
 * Starts child processes with their output piped back and gathers lines, error tails and exit
 * statuses. The constructor spawns them all; Wait then polls every open pipe on the calling thread
 * until each reaches its end, and only afterwards reaps the processes. A descriptor or pid of -1
 * means closed or already reaped, which is how Wait and the destructor share the same records.
 */
#include "client/worker_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace client {

struct WorkerProcesses::Worker {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
  std::string pending;  // standard output after the last complete line
  WorkerOutcome outcome;
  bool lineTooLong = false;
};

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what is there; false at the end of the stream.
bool ReadSome(int fd, std::string& into) {
  char buffer[65536];
  // One successful read per call, since a second could block once the pipe is empty. Interrupted
  // reads are retried; other errors count as the end of the stream.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return false;
  }
}

// Follows the shell's convention: a worker killed by SIGKILL (9) gives 137.
int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace

WorkerProcesses::WorkerProcesses(const std::vector<std::vector<std::string>>& argumentLists, const std::string& program) {
  workers_.reserve(argumentLists.size());
  for (const std::vector<std::string>& arguments : argumentLists) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the pipe ends themselves out of the started program; it gets only the
    // copies that dup2 puts on its standard output and error.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
      ::close(outPipe[0]);
      ::close(outPipe[1]);
      throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    // The pointers refer into argv's strings, so argv must not change from here until the spawn.
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    Worker worker;
    const int failed = ::posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, pointers.data(), environ);
    // The parent's write ends are closed next, whether or not the spawn worked: while one stayed
    // open, reading would never reach the end of the stream and Wait would not finish.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    worker.out = outPipe[0];
    worker.err = errPipe[0];
    if (failed != 0) {
      CloseFd(worker.out);
      CloseFd(worker.err);
      throw std::runtime_error(std::string("cannot start a worker process: ") + std::strerror(failed));
    }
    workers_.push_back(std::move(worker));
  }
}

WorkerProcesses::~WorkerProcesses() {
  for (Worker& w : workers_) {
    CloseFd(w.out);
    CloseFd(w.err);
    // Killed first, because waiting for a worker that is still running could block. Wait sets pid
    // to -1, so finished workers are skipped.
    if (w.pid > 0) {
      ::kill(w.pid, SIGKILL);
      int status = 0;
      ::waitpid(w.pid, &status, 0);
    }
  }
}

std::vector<WorkerOutcome> WorkerProcesses::Wait(const LineHandler& onLine) {
  for (;;) {
    // Rebuilt each round, because streams that ended have been closed and must drop out.
    std::vector<pollfd> fds;
    std::vector<std::pair<std::size_t, bool>> owners;  // worker, is standard output
    for (std::size_t i = 0; i < workers_.size(); ++i) {
      if (workers_[i].out >= 0) {
        fds.push_back({workers_[i].out, POLLIN, 0});
        owners.emplace_back(i, true);
      }
      if (workers_[i].err >= 0) {
        fds.push_back({workers_[i].err, POLLIN, 0});
        owners.emplace_back(i, false);
      }
    }
    if (fds.empty()) break;
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot wait for the workers: ") + std::strerror(errno));
    }
    for (std::size_t k = 0; k < fds.size(); ++k) {
      // A hang-up also sets revents, so the final read happens and closes the pipe.
      if (fds[k].revents == 0) continue;
      Worker& w = workers_[owners[k].first];
      if (owners[k].second) {
        const bool open = ReadSome(w.out, w.pending);
        std::size_t start = 0;
        // With "ab\ncd" pending, onLine gets "ab" and "cd" stays for the next read. The view
        // points into pending and is valid only during the call. Text after the last newline is
        // never handed over.
        for (std::size_t end; (end = w.pending.find('\n', start)) != std::string::npos; start = end + 1) {
          onLine(owners[k].first, std::string_view(w.pending).substr(start, end - start));
        }
        w.pending.erase(0, start);
        // Checked after complete lines are removed, so only an unfinished line counts. The pid is
        // still this worker's, as reaping comes after the loop.
        if (w.pending.size() > kMaxLine) {
          w.lineTooLong = true;
          ::kill(w.pid, SIGKILL);
        }
        if (!open) CloseFd(w.out);
      } else {
        const bool open = ReadSome(w.err, w.outcome.errorTail);
        if (w.outcome.errorTail.size() > kErrorTail) w.outcome.errorTail.erase(0, w.outcome.errorTail.size() - kErrorTail);
        if (!open) CloseFd(w.err);
      }
    }
  }
  std::vector<WorkerOutcome> outcomes;
  for (Worker& w : workers_) {
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Keeps the destructor from signalling a pid the system may have given to another process.
    w.pid = -1;
    w.outcome.exitStatus = StatusOf(status);
    // Added after trimming, so the tail may exceed kErrorTail by this message.
    if (w.lineTooLong) w.outcome.errorTail += "\nthe worker wrote a line longer than " + std::to_string(kMaxLine) + " bytes";
    outcomes.push_back(w.outcome);
  }
  return outcomes;
}

}  // namespace client
