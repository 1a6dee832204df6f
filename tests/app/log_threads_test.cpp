// Worker threads write lines while the main thread registers sinks and moves the threshold.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <thread>
#include <vector>

#include "app/log.h"
#include "platform/engine/console.h"
#include "recording_logger.h"

namespace {

using Halvern::Log;
using Halvern::LogLevel;
using apptest::RecordingLogger;
using apptest::ScopedRecorder;
using apptest::ScopedThreshold;

// Four workers each write 1000 Warn lines and try 1000 Debug lines while this thread adds 50 sinks
// and flips the threshold. No Warn line may be lost or torn.
TEST(LogThreadsTest, ConcurrentLinesSinkRegistrationAndThresholdChanges) {
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 1000;
  constexpr int kAddedSinks = 50;

  engine::ConsoleCapture console;
  ScopedThreshold threshold(LogLevel::Info);
  // Registered before any worker exists, so it can be held to the full count.
  ScopedRecorder early(LogLevel::Debug);

  // Holds the workers back until all are created, so that their writing overlaps the registrations
  // below.
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kLinesPerThread; ++i) {
        // Warn passes both thresholds used here. The Debug line passes or not depending on the
        // moment, so its number is never checked.
        Log::Warn("worker", t, "line", i);
        Log::Debugf("debug {0}/{1}", t, i);
      }
    });
  }

  std::vector<std::shared_ptr<RecordingLogger>> added;
  go = true;
  for (int i = 0; i < kAddedSinks; ++i) {
    auto sink = std::make_shared<RecordingLogger>();
    Log::AddLogger(sink);
    added.push_back(sink);
    Log::Threhold = (i % 2 == 0) ? LogLevel::Debug : LogLevel::Info;
    std::this_thread::yield();
  }
  // Joining first makes the counts final and keeps the captured locals alive for as long as a
  // worker uses them.
  for (auto& w : workers) w.join();
  Log::Threhold = LogLevel::Info;
  for (const auto& sink : added) Log::RemoveLogger(sink);

  // Every Warn line passes any threshold used here, so the early sink has all of them, whole.
  const std::regex line(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (worker \d line \d+|debug \d/\d+)$)");
  int warnLines = 0;
  for (const auto& e : early->Entries()) {
    ASSERT_TRUE(std::regex_match(e.line, line)) << e.line;
    if (e.level == LogLevel::Warn) ++warnLines;
  }
  EXPECT_EQ(warnLines, kThreads * kLinesPerThread);

  // A sink registered later sees a tail of what the early sink saw, never more.
  for (const auto& sink : added) EXPECT_LE(sink->Entries().size(), early->Entries().size());
  // Only the Warn lines contain this text, so the console must show 4 x 1000 = 4000 of them.
  EXPECT_EQ(console.Count(" worker "), static_cast<std::size_t>(kThreads * kLinesPerThread));
}

// The sink calls back into the log from inside WriteLog. A log that held a plain mutex while
// calling its sinks would hang here.
TEST(LogThreadsTest, ASinkMayLogAndRegisterSinksWhileWriting) {
  engine::ConsoleCapture console;
  struct ReentrantLogger : Halvern::Logger {
    std::shared_ptr<RecordingLogger> late = std::make_shared<RecordingLogger>();
    bool registered = false;
    void WriteLog(LogLevel, const std::string& message) override {
      // The sink also receives its own inner line; this check ends the recursion there.
      if (registered || message.find("outer") == std::string::npos) return;
      registered = true;
      Log::AddLogger(late);
      Log::Info("inner");
    }
  };
  auto sink = std::make_shared<ReentrantLogger>();
  Log::AddLogger(sink);
  Log::Info("outer");
  Log::RemoveLogger(sink);
  Log::RemoveLogger(sink->late);

  // The late sink was added while the outer line was being delivered, so it gets the inner line
  // but not the outer one.
  ASSERT_EQ(sink->late->Entries().size(), 1u);
  EXPECT_EQ(apptest::TextOf(sink->late->Entries()[0].line), "inner");
  EXPECT_EQ(console.Count("outer"), 1u);
  EXPECT_EQ(console.Count("inner"), 1u);
}

}  // namespace
