// The client run's view of each launch. The launch scene's GameLauncher boots; LaunchWatch
// follows its tracked steps and main script calls into one LaunchRecord per launch: the
// content packages (extraction, update, versions, boot progress), the language, the
// connection attempts, the main script's Startup, Bootstrap and Quit. It hands the launch to
// the scripts (the global ClientLaunch, before Startup), and after a successful Bootstrap puts a
// DemoSession into the main scene. Without a game server nothing would connect, so it tells
// the launcher the connection is up once Startup has returned.
//
// A launch fails (recorded, logged, the run quits) when a main script call fails, the game
// server stays unreachable until the maintenance panel, the version service demands a new
// application, or it has not finished within kLaunchLimit.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "client/game_launcher.h"
#include "client/launch_record.h"
#include "client/server_address.h"
#include "core/event.h"
#include "platform/engine/ref.h"

namespace client {

struct LaunchSettings {
  std::optional<ServerAddress> server;
  // No content server and no version service: the version check is skipped and the update
  // (tried once) is not counted as a failure.
  bool offline = false;
  // Unpaced runs would spin through frames while they wait for servers; they wait 1 ms a frame
  // until the launch has finished.
  bool idleWhileWaiting = false;
};

class LaunchWatch {
 public:
  // How long a whole launch may take, and how long the first may take to begin.
  static constexpr std::chrono::seconds kLaunchLimit{60};

  // onLaunch runs when a launch starts (after the record is made).
  LaunchWatch(LaunchSettings settings, std::deque<LaunchRecord>& launches, std::function<void()> onLaunch);
  ~LaunchWatch();
  LaunchWatch(const LaunchWatch&) = delete;
  LaunchWatch& operator=(const LaunchWatch&) = delete;

  // Once a frame: the launch's time limit, the forced-update panel, the idle wait.
  void CheckFrame();

 private:
  void OnStep(const std::string& step);
  void OnScriptCalled(const std::string& function, const std::string& error);
  void StartLaunch();
  LaunchRecord& Current() { return launches_.back(); }

  LaunchSettings settings_;
  std::deque<LaunchRecord>& launches_;
  std::function<void()> onLaunch_;
  engine::Ref<Halvern::GameLauncher> launcher_;
  std::chrono::steady_clock::time_point deadline_;
  int connectFailures_ = 0;
  core::Event<std::string>::Id stepHandler_ = 0;
  core::Event<std::string, std::string>::Id scriptHandler_ = 0;
  core::Event<std::int32_t>::Id progressHandler_ = 0;
};

}  // namespace client
