#include "services/iron_sdk_controller.h"

#include "app/log.h"
#include "core/errors.h"
#include "platform/engine/scene_object.h"
#include "platform/vendors/analytics_service.h"
#include "services/event_properties.h"
#include "services/setting.h"

namespace Halvern {

using engine::vendors::AnalyticsService;

void IronSdkController::OnCreate() {
  if (!Setting::IsGlobal() || (mInstance != nullptr && mInstance != this)) {
    engine::Destroy(GetSceneObject());
    return;
  }
  mInstance = this;
  GetSceneObject()->SetSurvivesSceneChange(true);
}

void IronSdkController::OnDestroyed() {
  if (mInstance == this) mInstance = nullptr;
}

void IronSdkController::Convert(const std::string& para) { tempDic = ParseEventProperties(para); }

void IronSdkController::LogEvent(const std::string& eventName, const std::string& para) {
  Convert(para);
  if (!Setting::IsGlobal()) return;
  Log::Debug("logevent ------------------ event name" + eventName + "para" + para);
  AnalyticsService::Get().Track(eventName, tempDic);
}

void IronSdkController::LogUserSet(const std::string& para) {
  Convert(para);
  if (Setting::IsGlobal()) AnalyticsService::Get().UserSet(tempDic);
}

void IronSdkController::LogUserSetOnce(const std::string& para) {
  Convert(para);
  if (Setting::IsGlobal()) AnalyticsService::Get().UserSetOnce(tempDic);
}

void IronSdkController::LogUserAdd(const std::string& para) {
  Convert(para);
  if (tempDic.empty() || !Setting::IsGlobal()) return;
  const auto first = tempDic.begin();
  if (!first->is_number()) throw core::FormatError("LogUserAdd: the value of \"" + first.key() + "\" is not a number");
  AnalyticsService::Get().UserAdd(first.key(), first->get<double>());
}

void IronSdkController::OnPveIdChange(std::int32_t pveid) {
  pveId = pveid;
  Log::Info("pveid 改变" + std::to_string(pveid));
}

void IronSdkController::OnPveIdMaxChange(std::int32_t maxpveid) {
  maxPveId = maxpveid;
  Log::Info("maxpveid 改变" + std::to_string(maxpveid));
}

std::string IronSdkController::GetDeviceID() { return AnalyticsService::Get().DeviceId(); }

}  // namespace Halvern
