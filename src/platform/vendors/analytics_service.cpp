/*
 * Turns each reporting call into a JSON object tagged with "kind" and passes it to Record, which
 * writes it to the service record file and then keeps it in memory. Calls that set state, such as
 * the server URL or the automatic-event mask, update their member as well.
 */
#include "platform/vendors/analytics_service.h"

#include <random>

#include "core/hex.h"
#include "platform/vendors/service_record_file.h"

namespace engine::vendors {

AnalyticsService& AnalyticsService::Get() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Record(nlohmann::ordered_json record) {
  // The append comes first because the push below moves the record away.
  ServiceRecordFile::Append("analytics", record);
  records_.push_back(std::move(record));
}

void AnalyticsService::SetServerUrl(std::string url) {
  serverUrl_ = std::move(url);
  Record({{"kind", "server"}, {"url", serverUrl_}});
}

void AnalyticsService::Init(std::string appId) {
  inited_ = true;
  Record({{"kind", "init"}, {"appId", std::move(appId)}});
}

void AnalyticsService::ClearSuperProperties() { Record({{"kind", "clearSuperProperties"}}); }

void AnalyticsService::EnableAutoTrack(std::int32_t mask) {
  autoTrackMask_ = mask;
  Record({{"kind", "autoTrack"}, {"mask", mask}});
}

void AnalyticsService::Track(const std::string& eventName, const nlohmann::ordered_json& properties) {
  Record({{"kind", "track"}, {"event", eventName}, {"properties", properties}});
}

void AnalyticsService::UserSet(const nlohmann::ordered_json& properties) {
  Record({{"kind", "userSet"}, {"properties", properties}});
}

void AnalyticsService::UserSetOnce(const nlohmann::ordered_json& properties) {
  Record({{"kind", "userSetOnce"}, {"properties", properties}});
}

void AnalyticsService::UserAdd(const std::string& property, double amount) {
  Record({{"kind", "userAdd"}, {"property", property}, {"amount", amount}});
}

const std::string& AnalyticsService::DeviceId() {
  // An empty deviceId_ means not made yet: the first call turns 16 random bytes into hex, and
  // later calls return the same string until Reset empties it.
  if (deviceId_.empty()) {
    std::random_device device;
    std::vector<std::uint8_t> bytes(16);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    deviceId_ = core::ToHex(bytes);
  }
  return deviceId_;
}

// Assigns over the singleton in place, so references from Get stay valid; lines already in the
// file remain.
void AnalyticsService::Reset() { *this = AnalyticsService(); }

}  // namespace engine::vendors
