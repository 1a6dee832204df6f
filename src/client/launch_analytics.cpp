#include "client/launch_analytics.h"

#include "services/iron_handle.h"
#include "services/iron_sdk_controller.h"
#include "services/setting.h"

namespace Halvern {

void SendLaunchEvent(const std::string& eventName, const std::string& para) {
  if (IronSdkController* analytics = IronSdkController::mInstance) analytics->LogEvent(eventName, para);
}

// Only in the global channels does the analytics component start the first launch, once its
// collector is chosen; anywhere else, or without that component, nothing would.
bool AnalyticsLaunchesGame() { return Setting::IsGlobal() && IronHandle::mInstance != nullptr; }

}  // namespace Halvern
