#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "client/client_options.h"
#include "client/client_run.h"
#include "client_test_bundle.h"
#include "core/digest.h"
#include "core/files.h"
#include "core/hex.h"
#include "devserver/dev_server.h"
#include "platform/engine/console.h"

namespace {

using client::ClientOptions;
using client::ParseClientOptions;
using client::UsageError;

ClientOptions Parse(std::vector<std::string> args) { return ParseClientOptions(args); }

const std::string kDemoBundle = std::string(RM_BINARY_DIR) + "/bundle";

TEST(ClientOptionsTest, ParsesOptionsAndCountsFrames) {
  EXPECT_EQ(Parse({}).FrameCount(), 90);  // 3 s at 30 fps
  EXPECT_FALSE(Parse({}).fast);
  EXPECT_FALSE(Parse({}).server);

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

  EXPECT_EQ(Parse({"--server", "127.0.0.1:4000"}).server->ToString(), "127.0.0.1:4000");
  EXPECT_EQ(Parse({"--server", "[::1]:65535"}).server->ToString(), "[::1]:65535");
}

TEST(ClientOptionsTest, RejectsBadCommandLines) {
  const std::vector<std::vector<std::string>> bad{
      {"--frames"},        {"--frames", "0"},    {"--frames", "-3"},   {"--frames", "2x"},
      {"--seconds", "nan"}, {"--seconds", "inf"}, {"--fps", "0"},       {"--fps", ""},
      {"--what"},           {"script.lua"},       {"--bundle"},         {"--persistent", ""},
      {"--server"},         {"--server", "127.0.0.1"}, {"--server", "127.0.0.1:0"},
      {"--server", "127.0.0.1:65536"}, {"--server", "127.0.0.1:4x"}, {"--server", "::1:4000"},
      {"--server", "localhost:4000"},  {"--server", "[::1:4000"},
  };
  for (const auto& args : bad) {
    EXPECT_THROW(ParseClientOptions(args), UsageError) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

// The bytes of the demo script's echo conversation in one launch: three messages, each a text
// naming it and a filler of 0, 1000 and 20000 bytes running through every byte value.
core::Bytes EchoConversation(int launch) {
  core::Bytes all;
  const std::size_t sizes[] = {0, 1000, 20000};
  for (int i = 0; i < 3; ++i) {
    const std::string text = "ravelmoor launch " + std::to_string(launch) + ", message " + std::to_string(i + 1) + " of 3";
    all.insert(all.end(), text.begin(), text.end());
    for (std::size_t k = 0; k < sizes[i]; ++k) all.push_back(static_cast<std::uint8_t>(k * 7 + static_cast<std::size_t>(i)));
  }
  return all;
}

// One run per process: the run ends by tearing the engine down, singletons included. It boots on
// the demo bundle the build made (so this also checks the demo content) and talks to a dev
// server in this process, whose own report shows what really crossed the wire.
TEST(ClientRunTest, BootsOnTheDemoBundleTalksToTheServerRestartsOnceHalfwayAndQuits) {
  devserver::DevServerOptions serverOptions;
  serverOptions.ipv6 = false;
  serverOptions.maxSeconds = 60;
  devserver::DevServer server(serverOptions);
  server.Start();

  engine::ConsoleCapture console;
  clienttest::TempDir persistent;
  const client::ClientSummary s = client::RunClient(
      Parse({"--fast", "--offline", "--frames", "120", "--bundle", kDemoBundle, "--persistent", persistent.Path().string(),
             "--server", "127.0.0.1:" + std::to_string(server.Port())}));
  const devserver::ServerReport report = server.Stop();

  // The end waits for the second launch to finish talking to the server, so there may be more
  // frames than asked for; game time stays frame time.
  EXPECT_GE(s.frames, 120);
  EXPECT_NEAR(s.gameSeconds, static_cast<double>(s.frames) / 30.0, 1e-3);
  EXPECT_EQ(s.hubCalls, s.frames);
  // The restart clean-up stops the routine runner's routines; each launch starts its own beat.
  EXPECT_GE(s.heartbeats, 2);
  EXPECT_EQ(s.restarts, 1);
  EXPECT_TRUE(s.restartFinished);
  EXPECT_TRUE(s.quitNotified);
  EXPECT_EQ(console.Count(" Quitting after " + std::to_string(s.frames) + " frames"), 1u);

  EXPECT_EQ(s.bundle.bundlePath, kDemoBundle);
  EXPECT_GE(s.bundle.packageCount, 1u);
  const auto source = nlohmann::json::parse(core::ReadFileText(std::string(RM_SOURCE_DIR) + "/content/Locales/en.json"));
  ASSERT_EQ(s.launches.size(), 2u);
  for (std::size_t i = 0; i < s.launches.size(); ++i) {
    // Every launch, the restarted one included, reads through freshly opened packages and
    // has its own session with the server.
    const client::LaunchRecord& launch = s.launches[i];
    SCOPED_TRACE("launch " + std::to_string(i + 1));
    EXPECT_TRUE(launch.finished) << launch.error;
    // The launcher's steps as a device takes them; the main scene's load runs beside the boot
    // and finishes once, before the launch scene goes.
    std::vector<std::string> boot = launch.steps;
    const auto loaded = std::find(boot.begin(), boot.end(), "LoadMainSceneFinish");
    ASSERT_NE(loaded, boot.end());
    EXPECT_LT(loaded - boot.begin(), std::find(boot.begin(), boot.end(), "UnloadLaunchScene") - boot.begin());
    boot.erase(loaded);
    EXPECT_EQ(boot, (std::vector<std::string>{"StartLaunch", "LoadMainScene", "SetupLocalization", "CheckAppVersion",
                                              "ExtractPackage", "UpdatePackage", "SetupLuaLoader", "Startup",
                                              "ConnectSuccess", "UnloadLaunchScene", "Bootstrap"}));
    EXPECT_EQ(launch.languageFile, "Locales/en.json");
    EXPECT_EQ(launch.languageTexts, source.size());
    // The main script talks to the server through the network front; the server's own report
    // shows exactly the conversation's bytes each way.
    EXPECT_TRUE(launch.connected);
    EXPECT_EQ(launch.connectAttempts, 1);
    ASSERT_TRUE(launch.echo);
    EXPECT_TRUE(launch.echo->done) << launch.echo->error;
    EXPECT_EQ(launch.echo->echoed, 3);
    EXPECT_EQ(launch.echo->drops, 0);
    const core::Bytes conversation = EchoConversation(static_cast<int>(i + 1));
    ASSERT_EQ(report.sessions.size(), 2u);
    EXPECT_EQ(report.sessions[i].receivedSha1, core::ToHex(core::Sha1(conversation)));
    EXPECT_EQ(report.sessions[i].sentSha1, core::ToHex(core::Sha1(conversation)));
    EXPECT_EQ(launch.echo->bytes, static_cast<std::int64_t>(conversation.size()));
    EXPECT_TRUE(launch.startup && launch.bootstrap && launch.quit);
    ASSERT_TRUE(launch.scriptFrames);
  }
  // The demo script counts the frames of its own VM: the second launch starts from zero, and
  // the two VMs saw no more frames than the run had, most of them (the rest went to the boot
  // before each script started: extraction, a copy per frame, and the web requests).
  EXPECT_LT(*s.launches[1].scriptFrames, s.frames);
  const std::int64_t seen = *s.launches[0].scriptFrames + *s.launches[1].scriptFrames;
  EXPECT_LE(seen, s.frames);
  EXPECT_GE(seen, s.frames / 2);
  EXPECT_EQ(console.Count(" main.Startup {"), 2u);
  // The script reads the language file through the package store itself.
  EXPECT_EQ(console.Count("\"texts\":" + std::to_string(source.size())), 2u);
  EXPECT_EQ(console.Count(" main.Quit {"), 2u);
  // The registry holds every row of the demo tables, in every launch (loaded once).
  ASSERT_TRUE(s.launches[0].config);
  for (const auto& [table, rows] : s.launches[0].config->rows) {
    const auto json = nlohmann::json::parse(core::ReadFileText(std::string(RM_SOURCE_DIR) + "/content/tables/" + table + ".json"));
    EXPECT_EQ(rows, json.size()) << table;
  }
  EXPECT_EQ(s.launches[0].config->rows, s.launches[1].config->rows);

  // Each launch plays the demo battles to their end through the main script's player: levels
  // 1 to 3, level 2 by a player who builds nothing and so loses it.
  for (const client::LaunchRecord& launch : s.launches) {
    ASSERT_TRUE(launch.battle);
    const client::BattleReport& b = *launch.battle;
    EXPECT_TRUE(b.error.empty()) << b.error;
    ASSERT_EQ(b.levels.size(), 3u);
    for (std::size_t i = 0; i < b.levels.size(); ++i) {
      const client::LevelReport& level = b.levels[i];
      EXPECT_EQ(level.levelId, static_cast<std::int64_t>(i) + 1);
      EXPECT_TRUE(level.result == "won" || level.result == "lost") << level.result;
      EXPECT_GE(level.waves, 1);
      EXPECT_GT(level.steps, 0);
    }
    EXPECT_EQ(b.levels[1].towers, 0);
    EXPECT_EQ(b.levels[1].result, "lost");
    EXPECT_GT(b.levels[0].towers, 0);
  }
  // The same seed and choices give the same battles in both launches.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.launches[0].battle->levels[i].steps, s.launches[1].battle->levels[i].steps);
    EXPECT_EQ(s.launches[0].battle->levels[i].kills, s.launches[1].battle->levels[i].kills);
    EXPECT_EQ(s.launches[0].battle->levels[i].damage, s.launches[1].battle->levels[i].damage);
  }
  EXPECT_TRUE(s.BootError().empty()) << s.BootError();
  EXPECT_TRUE(s.Healthy());

  std::ostringstream out;
  client::PrintSummary(s, out);
  EXPECT_NE(out.str().find("connected at 2 of 2 launches (2 attempts); the main script's echo: 6 of 6 messages back"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("read by 2 of 2 launches"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("main: Startup 2 of 2, Bootstrap 2 of 2, Quit 2 of 2 launches"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("status               ok"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("launch steps         launch 1: StartLaunch LoadMainScene"), std::string::npos) << out.str();
}

}  // namespace
