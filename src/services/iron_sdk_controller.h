// IronSdkController: the scripts' door to the analytics service (this file's first half) and
// to rewarded ads and the publisher's back-end (the second half). It exists only in a global
// channel: created in any other channel, its scene object destroys itself. A second instance
// destroys its own object; the instance survives scene changes.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace Halvern {

class IronSdkController final : public engine::Component {
  ENGINE_OBJECT_TYPE(IronSdkController, engine::Component, "Halvern.IronSdkController")

 public:
  static inline IronSdkController* mInstance = nullptr;

  std::string userId;
  // The player's current stage and the highest stage reached; every ad event carries them.
  std::int32_t pveId = 1;
  std::int32_t maxPveId = 1;
  // The properties of the last converted event (cleared by every conversion).
  nlohmann::ordered_json tempDic = nlohmann::ordered_json::object();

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
};

}  // namespace Halvern
