/*
 * Starts the attribution service on the first frame and forwards script events to it. Both paths
 * first check that the channel is global. The static inited flag lets one start serve the whole
 * process.
 */
#include "services/apps_flyer_controller.h"

#include <algorithm>
#include <cctype>

#include "core/settings.h"
#include "platform/vendors/attribution_service.h"
#include "services/event_properties.h"
#include "services/setting.h"

namespace AppsFlyerZeltra {

using Halvern::Log;

namespace {

// The service's developer keys are 22 letters and digits.
bool WellFormedKey(const std::string& key) {
  return key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

void AppsFlyerController::OnFirstFrame() {
  if (!Halvern::Setting::IsGlobal() || inited) return;
  const std::string key = core::Settings::Global().GetOr("attribution_dev_key", "");
  // A malformed key returns before inited is set, so a later instance's first frame can still try
  // again.
  if (!WellFormedKey(key)) {
    Log::Error("the \"attribution_dev_key\" setting is missing or not 22 letters and digits; attribution stays off");
    return;
  }
  inited = true;
  engine::vendors::AttributionService::Get().Init(key, kCallbackObject);
}

void AppsFlyerController::AppsEvent(const std::string& eventName, const std::string& para) {
  Log::Info("AppsEvent");
  if (!Halvern::Setting::IsGlobal()) return;
  tempDic.clear();
  // A parse error leaves tempDic empty and nothing is tracked, because the clear comes first and
  // the throw skips the tracking call.
  tempDic = Halvern::EventPropertyTexts(para);
  engine::vendors::AttributionService::Get().TrackRichEvent(eventName, tempDic);
}

}  // namespace AppsFlyerZeltra
