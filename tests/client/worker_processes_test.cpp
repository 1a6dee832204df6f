// Worker processes: lines arrive whole and in order per worker, exit statuses and error output
// come back, a worker that floods one line is stopped; the progress bar's two forms.
#include "client/worker_processes.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/progress_bar.h"

namespace {

using client::WorkerProcesses;

TEST(WorkerProcessesTest, LinesStatusesAndErrorOutputOfEachWorker) {
  // The pause in the second worker splits its first line over two writes, so the reader gets "a"
  // and has to hold it until the newline arrives. The third worker kills itself and so has no exit
  // code of its own.
  WorkerProcesses workers({{"-c", "for i in 1 2 3; do echo line$i; done; echo oops >&2; exit 3"},
                           {"-c", "printf 'a'; sleep 0.05; printf 'b\\nc\\n'"},
                           {"-c", "kill -9 $$"}},
                          "/bin/sh");
  // Keyed by worker, because lines of different workers may interleave in any way; only the order
  // within one worker is checked. Each view is copied into a string.
  std::map<std::size_t, std::vector<std::string>> lines;
  const auto outcomes = workers.Wait([&](std::size_t worker, std::string_view line) { lines[worker].emplace_back(line); });
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"line1", "line2", "line3"}));
  EXPECT_EQ(lines[1], (std::vector<std::string>{"ab", "c"}));  // a line split across writes arrives whole
  EXPECT_EQ(outcomes[0].exitStatus, 3);
  EXPECT_EQ(outcomes[0].errorTail, "oops\n");
  EXPECT_EQ(outcomes[1].exitStatus, 0);
  // Death by a signal is reported in the shell's manner, 128 plus the signal number: 137 for
  // SIGKILL.
  EXPECT_EQ(outcomes[2].exitStatus, 128 + 9);
  // A program that cannot be started is reported by the constructor, before any Wait.
  EXPECT_THROW(WorkerProcesses({{}}, "/no/such/program"), std::runtime_error);
}

TEST(WorkerProcessesTest, AWorkerFloodingOneLineIsStopped) {
  // Three million characters come before the single newline, more than the limit on a line. No
  // part of the unfinished line may reach the callback, so the count stays 0.
  WorkerProcesses workers({{"-c", "head -c 3000000 /dev/zero | tr '\\0' x; echo"}}, "/bin/sh");
  std::size_t count = 0;
  const auto outcomes = workers.Wait([&](std::size_t, std::string_view) { ++count; });
  EXPECT_EQ(count, 0u);
  EXPECT_NE(outcomes[0].exitStatus, 0);
  EXPECT_NE(outcomes[0].errorTail.find("longer than"), std::string::npos);
}

TEST(ProgressBarTest, RedrawsOnATerminalAndWritesTenthsOtherwise) {
  std::ostringstream terminal;
  client::ProgressBar bar(terminal, true, 4, "runs");
  // Showing 1 twice draws once. The bar is 30 cells wide and rounds down: 1 of 4 gives 7 cells,
  // not 7.5.
  for (std::size_t done : {0u, 1u, 1u, 4u}) bar.Show(done);
  bar.Finish();
  EXPECT_EQ(terminal.str(), "\r[                              ] 0% 0/4 runs\r[#######                       ] 25% 1/4 runs"
                            "\r[##############################] 100% 4/4 runs\n");
  std::ostringstream log;
  client::ProgressBar lines(log, false, 200, "runs");
  // A line appears at every tenth, here every 20 runs, so 201 calls give 11 lines and Finish adds
  // none.
  for (std::size_t done = 0; done <= 200; ++done) lines.Show(done);
  lines.Finish();
  std::size_t count = 0;
  for (char c : log.str()) count += c == '\n';
  EXPECT_EQ(count, 11u);  // 0 %, 10 %, ..., 100 %
  EXPECT_NE(log.str().find("50% 100/200 runs\n"), std::string::npos);
}

}  // namespace
