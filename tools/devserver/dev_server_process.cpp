/*
 * Starts the server executable with its output on a pipe and blocks until that output names the
 * port it listens on. A reader thread appends what arrives to output_ under mutex_ and signals
 * outputChanged_, which the constructor waits on. Reap collects the exit status, keeps it in
 * status_ and joins the reader; Stop and WaitExit both go through it.
 */
#include "devserver/dev_server_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <vector>

#include "core/files.h"
#include "devserver/spawn_process.h"

namespace devserver {
namespace {

// The process id separates test processes running side by side and the counter separates servers
// within one process: process 4242 gets a name ending in 4242-0.json, then 4242-1.json.
std::filesystem::path TemporaryReportPath() {
  static std::atomic<unsigned> counter{0};
  return std::filesystem::temp_directory_path() /
         ("ravelmoor-devserver-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
}

}  // namespace

DevServerProcess::DevServerProcess(const std::filesystem::path& executable, DevServerOptions options,
                                   std::chrono::milliseconds startTimeout)
    : options_(std::move(options)) {
  if (options_.maxSeconds <= 0) options_.maxSeconds = kDefaultMaxSeconds;
  if (options_.reportPath.empty()) options_.reportPath = TemporaryReportPath().string();
  reportPath_ = options_.reportPath;
  // A report left at this path by an earlier run must not be read as this one's.
  std::filesystem::remove(reportPath_);

  std::vector<std::string> args = ToArguments(options_);
  args.insert(args.begin(), executable.string());
  const SpawnedProcess process = SpawnWithOutputPipe(std::move(args));
  pid_ = process.pid;
  reader_ = std::thread([this, fd = process.output] { ReadOutput(fd); });

  const std::regex listening("listening on port ([0-9]+)");
  std::unique_lock lock(mutex_);
  std::smatch match;
  const bool ready = outputChanged_.wait_for(lock, startTimeout, [&] {
    return std::regex_search(output_, match, listening) || outputClosed_;
  });
  // match points into output_, so it is read while the lock still keeps the reader from appending.
  // It is empty when the output closed before a port was announced.
  if (ready && !match.empty()) {
    port_ = static_cast<std::uint16_t>(std::stoul(match[1].str()));
    return;
  }
  const std::string output = output_;
  // Stop joins the reader, which needs the mutex to finish, so holding the lock here would
  // deadlock. The call is needed because a throwing constructor does not run this class's
  // destructor, and destroying a joinable thread ends the program.
  lock.unlock();
  Stop();
  throw std::runtime_error("ravelmoor-devserver did not start listening; its output:\n" + output);
}

DevServerProcess::~DevServerProcess() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove(reportPath_, ignored);
}

void DevServerProcess::ReadOutput(int fd) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    std::lock_guard lock(mutex_);
    output_.append(buffer, static_cast<std::size_t>(n));
    outputChanged_.notify_all();
  }
  ::close(fd);
  std::lock_guard lock(mutex_);
  outputClosed_ = true;
  outputChanged_.notify_all();
}

bool DevServerProcess::Reap(bool block) {
  // waitpid hands out a child's status once, so later calls answer from the stored value.
  if (status_) return true;
  if (pid_ < 0) return true;
  int raw = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return false;
  status_ = done > 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (reader_.joinable()) reader_.join();
  return true;
}

std::optional<int> DevServerProcess::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Checks before looking at the deadline, so a zero timeout still notices a process that has
  // ended.
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

int DevServerProcess::Stop(std::chrono::milliseconds timeout) {
  if (Reap(false)) return *status_;
  ::kill(pid_, SIGTERM);
  if (WaitExit(timeout)) return *status_;
  ::kill(pid_, SIGKILL);
  Reap(true);
  status_ = -1;
  return *status_;
}

ServerReport DevServerProcess::Report() const {
  return ServerReport::FromJson(core::ToString(core::ReadFileBytes(reportPath_)));
}

std::string DevServerProcess::Output() const {
  std::lock_guard lock(mutex_);
  return output_;
}

}  // namespace devserver
