// The main script module ("main", found along the script search paths): a table whose Startup,
// Bootstrap and Quit functions the boot calls without arguments. Each call requires the module
// again through the script host and releases what it took from the VM when it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/demo_battle.h"
#include "client/server_address.h"

namespace client {

inline constexpr const char* kMainScript = "main";

// Installs the package script loader on the script host, with the package configuration's
// search paths in order ("Lua", "Lua/Shared").
void InstallScriptLoader();

// Throws BootError when the script host is gone, the module is not a table or lacks the
// function; engine::lua::ScriptError (message and traceback) for an error the script raised.
void CallMainScript(std::string_view function);

// An integer the module keeps under key (the demo counts frames there), or none.
std::optional<std::int64_t> MainScriptInteger(std::string_view key);

// Hands the launch to the scripts before Startup: the global ClientLaunch = { launch = N,
// server = { host = "127.0.0.1", port = P } }, server only when one is given.
void SetClientLaunch(int launch, const std::optional<ServerAddress>& server);

// The demo script's conversation with the game server's echo application, as its state table
// (the module's "echo") tells it.
struct ScriptEcho {
  std::int64_t sent = 0;
  std::int64_t echoed = 0;  // messages that came back whole and unchanged
  std::int64_t bytes = 0;   // their bytes
  std::int64_t drops = 0;   // times the connection went down
  bool done = false;
  std::string error;        // what the script found wrong, or empty
};

// None while the module keeps no conversation.
std::optional<ScriptEcho> ReadScriptEcho();

// The demo view's state (main.view): done once the view-model has seen the controls settle.
struct ScriptView {
  bool done = false;
  std::string shows;  // what the controls show, as the view-model reads them
  std::string error;
};

std::optional<ScriptView> ReadScriptView();

// The demo battle player's state (main.battles): the reports of the levels played so far.
struct ScriptBattles {
  std::vector<LevelReport> levels;
  bool done = false;
  std::string error;
};

std::optional<ScriptBattles> ReadScriptBattles();

}  // namespace client
