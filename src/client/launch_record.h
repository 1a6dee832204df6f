// What one launch of the client did, as the client run saw it: the launch steps the launcher
// tracked, the content packages, the language, the main script's calls, the game server, and
// what the demo did after the bootstrap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/config_tables.h"
#include "client/demo_battle.h"
#include "client/launch_content.h"
#include "client/main_script.h"

namespace client {

struct LaunchRecord {
  std::vector<std::string> steps;  // launch steps, in the order tracked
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

}  // namespace client

namespace client {

// Records the first failure of a launch ("step: why"), logs it and asks the engine to quit.
void FailLaunch(LaunchRecord& record, const std::string& step, const std::string& why);

}  // namespace client
