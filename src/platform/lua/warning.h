// Where the binding layer reports things that are not errors of the caller (a call through a
// handle of a reset VM, a script's warn()). The script host routes these into the client log;
// until then they go to the engine console.
#pragma once

#include <functional>
#include <string_view>

namespace engine::lua {

using WarningSink = std::function<void(std::string_view text)>;

void Warn(std::string_view text);
// An empty sink restores the engine console. Set at start-up, before scripts run.
void SetWarningSink(WarningSink sink);

}  // namespace engine::lua
