// Stand-in for the game-analytics service. Nothing leaves the machine: every call is kept in
// Records() (for tests) and appended to the service record file, so a user can read what would
// have been sent. Main thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::vendors {

class AnalyticsService {
 public:
  static AnalyticsService& Get();

  // The collector the events would go to.
  void SetServerUrl(std::string url);
  const std::string& ServerUrl() const { return serverUrl_; }
  void Init(std::string appId);
  bool Inited() const { return inited_; }
  void ClearSuperProperties();
  // Bit mask of the automatic events (application start, end, crash, install).
  void EnableAutoTrack(std::int32_t mask);
  std::int32_t AutoTrackMask() const { return autoTrackMask_; }

  void Track(const std::string& eventName, const nlohmann::ordered_json& properties);
  void UserSet(const nlohmann::ordered_json& properties);
  void UserSetOnce(const nlohmann::ordered_json& properties);
  void UserAdd(const std::string& property, double amount);

  // A random identifier made once per process.
  const std::string& DeviceId();

  // Every call above, in order, as written to the record file ("kind" names the call).
  const std::vector<nlohmann::ordered_json>& Records() const { return records_; }
  // Forgets everything (tests).
  void Reset();

 private:
  void Record(nlohmann::ordered_json record);

  std::string serverUrl_;
  bool inited_ = false;
  std::int32_t autoTrackMask_ = 0;
  std::string deviceId_;
  std::vector<nlohmann::ordered_json> records_;
};

}  // namespace engine::vendors
