#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "client/client_options.h"
#include "client/client_run.h"
#include "client_test_bundle.h"
#include "core/files.h"
#include "platform/engine/console.h"

#include <nlohmann/json.hpp>

namespace {

using client::ClientOptions;
using client::ParseClientOptions;
using client::UsageError;

ClientOptions Parse(std::vector<std::string> args) { return ParseClientOptions(args); }

TEST(ClientOptionsTest, ParsesOptionsAndCountsFrames) {
  EXPECT_EQ(Parse({}).FrameCount(), 90);  // 3 s at 30 fps
  EXPECT_FALSE(Parse({}).fast);

  const ClientOptions o = Parse({"--frames", "7", "--fast", "--verbose", "--fps", "60"});
  EXPECT_EQ(o.FrameCount(), 7);
  EXPECT_TRUE(o.fast);
  EXPECT_TRUE(o.verbose);
  EXPECT_FLOAT_EQ(o.fps, 60.0f);

  EXPECT_EQ(Parse({"--seconds", "0.5"}).FrameCount(), 15);
  EXPECT_EQ(Parse({"--seconds", "0.01"}).FrameCount(), 1);
  EXPECT_TRUE(Parse({"-h"}).help);

  const ClientOptions folders = Parse({"--bundle", "b1", "--persistent", "p", "--bundle", "b2"});
  EXPECT_EQ(folders.bundle, "b2");
  EXPECT_EQ(folders.persistent, "p");
}

TEST(ClientOptionsTest, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> bad{
      {"--frames"},        {"--frames", "0"},    {"--frames", "-3"},   {"--frames", "2x"},
      {"--seconds", "nan"}, {"--seconds", "inf"}, {"--fps", "0"},       {"--fps", ""},
      {"--what"},           {"script.lua"},       {"--bundle"},         {"--persistent", ""},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseClientOptions(args), UsageError) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

// One run per process: the run ends by tearing the engine down, singletons included. It boots on
// the demo bundle the build made, so this also checks the demo content.
TEST(ClientRunTest, BootsOnTheDemoBundleRestartsOnceHalfwayAndQuits) {
  engine::ConsoleCapture console;
  clienttest::TempDir persistent;
  const std::string bundle = std::string(RM_BINARY_DIR) + "/bundle";
  const client::ClientSummary s = client::RunClient(
      Parse({"--fast", "--frames", "120", "--bundle", bundle, "--persistent", persistent.Path().string()}));
  EXPECT_EQ(s.frames, 120);
  EXPECT_NEAR(s.gameSeconds, 4.0, 1e-4);
  EXPECT_EQ(s.hubCalls, 120);
  EXPECT_EQ(s.heartbeats, 4);
  EXPECT_EQ(s.launchLoads, 2);
  EXPECT_EQ(s.restarts, 1);
  EXPECT_TRUE(s.restartFinished);
  EXPECT_TRUE(s.quitNotified);
  EXPECT_EQ(s.bundle.bundlePath, bundle);
  EXPECT_GE(s.bundle.packageCount, 1u);
  EXPECT_EQ(s.languageFile, "Locales/en.json");
  // Every launch, the restarted one included, reads the language file through the packages.
  EXPECT_EQ(s.languageReads, 2);
  const auto source = nlohmann::json::parse(core::ReadFileText(std::string(RM_SOURCE_DIR) + "/content/Locales/en.json"));
  EXPECT_EQ(s.languageTexts, source.size());
  EXPECT_TRUE(s.bootError.empty()) << s.bootError;
  EXPECT_TRUE(s.Healthy());
  EXPECT_EQ(console.Count(" Heartbeat 4: frame 120, 4.00 s of game time"), 1u);
  EXPECT_EQ(console.Count(" Quitting after 120 frames"), 1u);

  std::ostringstream out;
  client::PrintSummary(s, out);
  EXPECT_NE(out.str().find("120 frames, 4.00 s game time"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("status               ok"), std::string::npos) << out.str();
}

}  // namespace
