// IronSdkController: the scripts' door to the analytics service (this file's first half) and
// to rewarded ads and the publisher's back-end (the second half). It exists only in a global
// channel: created in any other channel, it destroys itself (the component; its object and the
// object's other components stay). A second instance destroys its own object; the instance
// survives scene changes.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Halvern {

class IronSdkController final : public engine::Component {
  ENGINE_OBJECT_TYPE(IronSdkController, engine::Component, "Halvern.IronSdkController")

 public:
  static inline IronSdkController* mInstance = nullptr;

  // The ad type every advertising event names: rewarded video.
  static constexpr const char* kAdType = "激励视频";

  // Set when the service has confirmed a reward for the ad being shown.
  bool canGetReward = false;
  // Scripts set these before an operation; each is cleared when it has been called, except
  // onAgeLimit, which stays.
  std::function<void()> onRewarded;
  std::function<void()> onCloseOrError;
  std::function<void(bool)> onOpenPage;
  std::function<void(const std::string&)> onAgeLimit;
  std::string userId;
  // The player's current stage and the highest stage reached; every ad event carries them.
  std::int32_t pveId = 1;
  std::int32_t maxPveId = 1;
  std::string posType;
  std::string posDesc;
  // The properties of the last converted event (cleared by every conversion).
  nlohmann::ordered_json tempDic = nlohmann::ordered_json::object();

  // Starts the advertising service with the channel's application key (the "ad_app_key_ios" or
  // "ad_app_key_android" setting: 8 lower-case hex digits, never logged).
  void Init();
  // Shows a rewarded ad when one is ready (global channels only) and sends "gt_ad_button_click";
  // num is not used.
  void ShowAd(const std::string& positionType, const std::string& posDes, std::int32_t num);
  bool AdReady();
  void Check();
  void AddAdButtonShowEvent(const std::string& positionType, const std::string& posDes);
  // Ask the publisher's back-end whether the age page is shown (onOpenPage) and what the login
  // age limit is (onAgeLimit).
  void PostOpenPage();
  void PostAge(std::int32_t age);

  // The listener's news (IronListener).
  void OnRewardAdOpen();
  void OnRewardAdClose(const std::string& msg);
  void OnRewardAdShowFail(const std::string& msg);
  void OnRewardedVideoAvailable();

  // Each takes one JSON object of plain values; a malformed one throws core::FormatError.
  // Outside a global channel they convert and do nothing else.
  void LogEvent(const std::string& eventName, const std::string& para);
  void LogUserSet(const std::string& para);
  void LogUserSetOnce(const std::string& para);
  // Adds the first property's number to that user property (nothing for an empty object).
  void LogUserAdd(const std::string& para);
  void LogUserSend(const std::string&) {}
  void LogUserLogout() {}

  void OnPveIdChange(std::int32_t pveid);
  void OnPveIdMaxChange(std::int32_t maxpveid);
  std::string GetDeviceID();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Convert(const std::string& para);
  // An advertising event: lev, ad_type, the fields, max_lev, then the fields after it.
  void SendAdEvent(const std::string& eventName, const nlohmann::ordered_json& fields,
                   const nlohmann::ordered_json& after = nlohmann::ordered_json::object());
  nlohmann::ordered_json Placement(const std::string& positionType, const std::string& posDes) const;
  engine::Routine AskOpenPage();
  engine::Routine AskAge(std::int32_t age);
  // The reward decision when the ad closes or fails; then onCloseOrError.
  void EndAd();
};

}  // namespace Halvern
