// Worker processes of this same executable, run side by side: each is started with its own
// arguments, its standard output read line by line as it comes, its error output kept (the last
// few kilobytes) for the report. Used where work must not share one process's singletons, such
// as battles played in parallel.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

struct WorkerOutcome {
  int exitStatus = -1;  // the exit status, or 128 + signal when killed
  std::string errorTail;
};

class WorkerProcesses {
 public:
  static constexpr std::size_t kErrorTail = 4096;
  // A worker writing a line longer than this fails rather than filling the memory.
  static constexpr std::size_t kMaxLine = 1 << 20;

  using LineHandler = std::function<void(std::size_t worker, std::string_view line)>;

  // Starts one process of the program per argument list (arguments after the program name);
  // the program is this executable unless named. Throws std::runtime_error when one cannot be
  // started; those already started are stopped.
  explicit WorkerProcesses(const std::vector<std::vector<std::string>>& argumentLists,
                           const std::string& program = "/proc/self/exe");
  // Stops and reaps workers still running.
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  // Reads every worker's output until all have ended, handing each complete line of standard
  // output to onLine as it arrives (on this thread). Returns each worker's outcome, in order.
  std::vector<WorkerOutcome> Wait(const LineHandler& onLine);

 private:
  struct Worker;
  std::vector<Worker> workers_;
};

}  // namespace client
