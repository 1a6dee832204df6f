// The client's boot for one launch, as a component of the launch scene. Its routine, step by
// step:
//   0. copies the language file's package from the bundle if the device has none, reads the
//      language file, extracts the bundle's packages when needed (PackageExtractor) and, unless
//      offline, updates them from the content server (PackageUpdater; a failed update shows the
//      "UpdatePackageFail" tip and the boot goes on with the content on the device);
//   1. (the language file was read in step 0);
//   2. loads the table registry from "Config.bin" (once per process; later launches share it);
//   3. installs the package script loader, resets the network front and listens to its
//      OnConnected, hands the launch to the scripts (ClientLaunch) and calls the main script's
//      Startup, which connects to the game server when one is given;
//   4. with a server: waits for the connection, reconnecting after each failure (1 s apart, at
//      most ReconnectMax times; kConnectLimit in all), then shows the "ConnectSuccess" text;
//   5. stops listening and calls the main script's Bootstrap;
//   6. with a server: waits until the main script's echo conversation is done (5 s at most);
//   7. plays the demo battle (DemoBattle) to its end.
// Everything it does goes into the launch's record; a failed step is logged, recorded, and
// quits the run. A launch that has not finished within kLaunchLimit fails too, so a run always
// ends. The main script's Quit belongs to the restart and quit handlers of the run.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/config_tables.h"
#include "client/demo_battle.h"
#include "client/language_file.h"
#include "client/launch_content.h"
#include "client/main_script.h"
#include "client/server_address.h"
#include "core/event.h"
#include "network/network_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace client {

struct LaunchRecord {
  std::string languageFile;  // logical path, once read
  std::size_t languageTexts = 0;
  std::optional<ConfigTables> config;  // the table registry's row counts, once loaded
  bool startup = false;      // the main script's Startup returned (it is owed a Quit)
  bool bootstrap = false;    // ... and its Bootstrap returned
  bool quit = false;         // ... and its Quit returned
  std::optional<std::int64_t> scriptFrames;  // frames the script counted, read after its Quit
  ContentRecord content;
  int connectAttempts = 0;   // connections tried before the first came up (or the boot gave up)
  bool connected = false;
  std::optional<ScriptEcho> echo;      // the main script's echo conversation, once it ended
  std::optional<ScriptView> view;      // the main script's demo view, once it settled
  std::optional<BattleReport> battle;  // once the demo battle ended
  bool finished = false;     // every step done
  std::string error;         // the step that failed, or empty
};

struct LaunchSettings {
  int launch = 1;  // 1 for the first launch of the run, 2 after the first restart, ...
  std::optional<ServerAddress> server;
  bool offline = false;  // no content update
  // Unpaced runs would spin through frames while the server answers; they wait 1 ms a frame.
  bool idleWhileWaiting = false;
};

class LaunchBoot final : public engine::Component {
  ENGINE_OBJECT_TYPE(LaunchBoot, engine::Component, "Client.LaunchBoot")

 public:
  // Connection attempts after the first failure.
  static constexpr std::int32_t ReconnectMax = 10;
  // How long the connection may take to come up, reconnections included.
  static constexpr std::chrono::seconds kConnectLimit{20};
  // How long the main script's echo conversation may take after the bootstrap.
  static constexpr std::chrono::seconds kEchoLimit{5};
  // The demo view settles within a second of frames; this bounds a view-model that never does.
  static constexpr std::chrono::seconds kViewLimit{5};
  // How long a whole launch may take.
  static constexpr std::chrono::seconds kLaunchLimit{60};

  // Before the first frame of the component; the record must outlive it.
  void Configure(LaunchSettings settings, LaunchRecord* record);

 protected:
  void OnFirstFrame() override;
  void Update() override;
  void AfterFrame() override;
  void OnDestroyed() override;

 private:
  engine::Routine Boot();
  // Step 0; false when the launch failed.
  engine::Routine BringContentUpToDate(bool& ok);
  void ListenToPackageNotify();
  engine::Routine ReconnectAfterASecond();
  void OnConnected(bool success);
  void StopListening();
  // Runs work; an exception fails the launch at that step (false).
  bool Step(const std::string& step, const std::function<void()>& work);
  void Fail(const std::string& step, const std::string& why);
  bool Over() const { return record_->finished || !record_->error.empty(); }

  LaunchSettings settings_;
  LaunchRecord* record_ = nullptr;
  LanguageFile language_;
  engine::Ref<Halvern::NetworkManager> network_;
  core::Event<bool>::Id connectedHandler_ = 0;
  core::Event<std::string, bool>::Id tipsHandler_ = 0;
  core::Event<std::int32_t>::Id progressHandler_ = 0;
  std::int32_t reconnectCount_ = 0;
  bool gaveUp_ = false;
  bool waiting_ = false;  // for the game server
  std::chrono::steady_clock::time_point deadline_;
  std::unique_ptr<DemoBattle> battle_;
};

}  // namespace client
