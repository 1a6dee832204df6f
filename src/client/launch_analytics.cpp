#include "client/launch_analytics.h"

namespace Halvern {

// This build carries no analytics service: events stay in the launcher's log lines, and nothing
// but the launcher itself starts the first launch.
void SendLaunchEvent(const std::string& /*eventName*/, const std::string& /*para*/) {}

bool AnalyticsLaunchesGame() { return false; }

}  // namespace Halvern
