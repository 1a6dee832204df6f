// What the launcher leaves behind for the rest of the process: the calls of the main script's
// functions, the restart clean-up and the quit notification. They name the main script by its
// module name only, so they outlive the launcher that installed them.
#pragma once

#include <string>

namespace Halvern {

// Requires the module and calls its function without arguments. A failure (no script host, no
// such table or function, an error the script raised) is logged; false then. Either way the
// outcome is raised on GameLauncher::OnMainScriptCalled.
bool CallMainScriptFunction(const std::string& module, const std::string& function);

// The main script's Quit.
void NotifyQuit(const std::string& module);

// The restart clean-up, in order: the main script's Quit, the swipe listener's subscribers,
// every routine of the routine runner, the network front, the per-frame hub, the script host
// (a new VM) and the package archives. Each step runs even when an earlier one failed; every
// failure is logged.
void RestartCleanUp(const std::string& module);

// Installed by the first bootstrap of the process: the font atlas warning, the restart clean-up
// on GameApp.OnRestart and the quit notification on GameApp.OnQuit.
void InstallProcessHandlers(const std::string& module);

}  // namespace Halvern
