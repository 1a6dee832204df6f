// IronListener: the scene component whose object name the advertising host sends its messages
// to. Each message names one of the methods below and carries one text; every handler logs
// "<method> msg:<text>" first and passes the news to IronSdkController.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/vendors/message_target.h"

namespace Halvern {

class IronListener final : public engine::Component, public engine::vendors::MessageTarget {
  ENGINE_OBJECT_TYPE(IronListener, engine::Component, "Halvern.IronListener")

 public:
  void OnReceivePlacementInfo(const std::string& msg);
  void GetAdvertiserId(const std::string& msg);
  void OnClickRewardedVideo(const std::string& msg);
  void OnReceiveReward(const std::string& msg);
  void OnRewardAdClose(const std::string& msg);
  void OnRewardAdEnd(const std::string& msg);
  void OnRewardAdShowFail(const std::string& msg);
  void OnRewardAdShowSuccess(const std::string& msg);
  void OnRewardAdOpen(const std::string& msg);
  void OnRewardAdStart(const std::string& msg);
  void onRewardedVideoAvailabilityChanged(const std::string& msg);

  bool ReceiveMessage(const std::string& method, const std::string& argument) override;
};

}  // namespace Halvern
