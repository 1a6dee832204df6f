// The whole road from a script to the game server and back: `ravelmoor script` runs
// echo_transfer.lua, which sends 10 MB through the dev server's echo while the server cuts the
// connection at 100 random points, and checks every chunk that comes back. Both sides keep a
// digest of what passed; they must agree, and every byte must have passed exactly once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>

#include "devserver/dev_server.h"
#include "run_process.h"
#include "transfer_checks.h"

namespace streamtest {
namespace {

constexpr std::size_t kTotal = 10 * 1024 * 1024;
constexpr std::uint32_t kCuts = 100;
constexpr int kScriptLimitMs = 50000;

TEST(ScriptTransferTest, ALuaScriptMovesTenMegabytesBothWaysThroughAHundredCuts) {
  devserver::DevServer server(CuttingEchoOptions(kTotal, kCuts, 20261223));
  server.Start();

  const std::filesystem::path client = std::filesystem::path(RM_BINARY_DIR) / "bin" / "ravelmoor";
  const std::filesystem::path script = std::filesystem::path(RM_SOURCE_DIR) / "tests" / "devserver" / "echo_transfer.lua";
  const ProcessResult run = RunProcess({client.string(), "script", script.string(), std::to_string(server.Port()),
                                        std::to_string(kTotal), std::to_string(kScriptLimitMs)},
                                       std::chrono::milliseconds(kScriptLimitMs + 30000));
  ASSERT_FALSE(run.timedOut) << run.output;
  ASSERT_EQ(run.status, 0) << run.output;

  const std::regex line("sent ([0-9a-f]{40}) received ([0-9a-f]{40}) bytes ([0-9]+) connections ([0-9]+) "
                        "reconnections ([0-9]+) ms ([0-9]+)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.output, match, line)) << run.output;
  const std::string sentSha1 = match[1];
  const std::string receivedSha1 = match[2];
  EXPECT_EQ(sentSha1, receivedSha1);
  EXPECT_EQ(std::stoull(match[3]), kTotal);
  EXPECT_EQ(std::stoul(match[4]), kCuts + 1);
  EXPECT_EQ(std::stoul(match[5]), kCuts);

  const auto report = server.Stop();
  ExpectOneResumedEchoSession(report, kTotal, sentSha1, receivedSha1, kCuts);
  std::cout << "script: 10 MB each way through " << report.cuts << " cuts in " << match[6] << " ms\n";
}

}  // namespace
}  // namespace streamtest
