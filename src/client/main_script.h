// The main script module ("main", found along the script search paths): a table whose Startup,
// Bootstrap and Quit functions the boot calls without arguments. Each call requires the module
// again through the script host and releases what it took from the VM when it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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

}  // namespace client
