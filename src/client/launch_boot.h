// The client's boot for one launch, as a component of the launch scene. Its routine reads the
// language file through the package store, loads the table registry from "Config.bin" (once per
// process; later launches share it), installs the package script loader and calls the
// main script's Startup, then, when a game server is given, has a short echo conversation with
// it (EchoProbe), calls the main script's Bootstrap and finally plays the demo battle
// (DemoBattle) to its end. Everything it does goes into the launch's record; a failed step is
// logged, recorded, and quits the run. The main script's
// Quit belongs to the restart and quit handlers of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/config_tables.h"
#include "client/demo_battle.h"
#include "client/echo_probe.h"
#include "client/server_address.h"
#include "platform/engine/component.h"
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
  std::optional<EchoReport> echo;  // when a game server was given and the conversation ended
  std::optional<BattleReport> battle;  // once the demo battle ended
  bool finished = false;           // every step done
  std::string error;               // the step that failed, or empty
};

struct LaunchSettings {
  int launch = 1;  // 1 for the first launch of the run, 2 after the first restart, ...
  std::optional<ServerAddress> server;
  // Unpaced runs would spin through frames while the server answers; they wait 1 ms a frame.
  bool idleWhileWaiting = false;
};

class LaunchBoot final : public engine::Component {
  ENGINE_OBJECT_TYPE(LaunchBoot, engine::Component, "Client.LaunchBoot")

 public:
  // Before the first frame of the component; the record must outlive it.
  void Configure(LaunchSettings settings, LaunchRecord* record);

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine Boot();
  // Runs work; an exception fails the launch at that step (false).
  bool Step(const std::string& step, const std::function<void()>& work);
  void Fail(const std::string& step, const std::string& why);

  LaunchSettings settings_;
  LaunchRecord* record_ = nullptr;
  std::unique_ptr<EchoProbe> probe_;
  std::unique_ptr<DemoBattle> battle_;
};

}  // namespace client
