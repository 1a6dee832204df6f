// The launcher's link to the analytics service: launch steps go out as analytics events, and in
// the channels where the analytics start-up launches the game, the launcher waits for it.
#pragma once

#include <string>

namespace Halvern {

// Sends one event with its JSON parameters through the analytics controller; without one (outside
// the global channels) the event goes nowhere, and the launcher's log line is all there is.
void SendLaunchEvent(const std::string& eventName, const std::string& para);

// Whether the analytics start-up of this build calls GameLauncher.Launch on the first start of
// the process; when it does not, the launcher launches by itself.
bool AnalyticsLaunchesGame();

}  // namespace Halvern
