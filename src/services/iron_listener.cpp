/*
 * Turns text messages, each addressed by a method name, into calls on IronListener's own handlers.
 * ReceiveMessage finds the name in a table and calls the matching handler with the argument. Each
 * handler logs first; those for placement info, reward, open, close, show failure and availability
 * then act on the IronSdkController, and the others stop at the log line. A handler that needs the
 * controller gets it through Controller() and does nothing more when there is none.
 */
#include "services/iron_listener.h"

#include <map>

#include "app/log.h"
#include "services/iron_sdk_controller.h"

namespace Halvern {
namespace {

void Logged(const char* name, const std::string& msg) { Log::Info(std::string(name) + " msg:" + msg); }

// Gives the live controller, or null with a warning in the log. Null is a normal result, since the
// controller removes itself outside the global channels, so each caller tests it.
IronSdkController* Controller() {
  if (IronSdkController::mInstance == nullptr) Log::Warn("IronListener: no IronSdkController to tell");
  return IronSdkController::mInstance;
}

}  // namespace

void IronListener::OnReceivePlacementInfo(const std::string& msg) {
  Logged("OnReceivePlacementInfo", msg);
  if (auto* c = Controller()) c->canGetReward = true;
}

void IronListener::GetAdvertiserId(const std::string& msg) { Logged("GetAdvertiserId", msg); }
void IronListener::OnClickRewardedVideo(const std::string& msg) { Logged("OnClickRewardedVideo", msg); }

void IronListener::OnReceiveReward(const std::string& msg) {
  Logged("OnReceiveReward", msg);
  // Only the flag is set here; onRewarded runs later, when OnRewardAdClose leads to EndAd. The
  // message therefore has to come before the close to count.
  if (auto* c = Controller()) c->canGetReward = true;
}

void IronListener::OnRewardAdClose(const std::string& msg) {
  Logged("OnRewardAdClose", msg);
  if (auto* c = Controller()) c->OnRewardAdClose(msg);
}

void IronListener::OnRewardAdEnd(const std::string& msg) { Logged("OnRewardAdEnd", msg); }

void IronListener::OnRewardAdShowFail(const std::string& msg) {
  Logged("OnRewardAdShowFail", msg);
  if (auto* c = Controller()) c->OnRewardAdShowFail(msg);
}

void IronListener::OnRewardAdShowSuccess(const std::string& msg) { Logged("OnRewardAdShowSuccess", msg); }

void IronListener::OnRewardAdOpen(const std::string& msg) {
  Logged("OnRewardAdOpen", msg);
  if (auto* c = Controller()) c->OnRewardAdOpen();
}

void IronListener::OnRewardAdStart(const std::string& msg) { Logged("OnRewardAdStart", msg); }

void IronListener::onRewardedVideoAvailabilityChanged(const std::string& msg) {
  Logged("onRewardedVideoAvailabilityChanged", msg);
  // The comparison is exact: "false", and also "True", end here without an event.
  if (msg != "true") return;
  if (auto* c = Controller()) c->OnRewardedVideoAvailable();
}

bool IronListener::ReceiveMessage(const std::string& method, const std::string& argument) {
  using Handler = void (IronListener::*)(const std::string&);
  // Built once, on the first message. The keys are matched letter for letter, including the one
  // that starts with a small "on", and a handler without a row here can't be reached by name.
  static const std::map<std::string, Handler, std::less<>> handlers{
      {"OnReceivePlacementInfo", &IronListener::OnReceivePlacementInfo},
      {"GetAdvertiserId", &IronListener::GetAdvertiserId},
      {"OnClickRewardedVideo", &IronListener::OnClickRewardedVideo},
      {"OnReceiveReward", &IronListener::OnReceiveReward},
      {"OnRewardAdClose", &IronListener::OnRewardAdClose},
      {"OnRewardAdEnd", &IronListener::OnRewardAdEnd},
      {"OnRewardAdShowFail", &IronListener::OnRewardAdShowFail},
      {"OnRewardAdShowSuccess", &IronListener::OnRewardAdShowSuccess},
      {"OnRewardAdOpen", &IronListener::OnRewardAdOpen},
      {"OnRewardAdStart", &IronListener::OnRewardAdStart},
      {"onRewardedVideoAvailabilityChanged", &IronListener::onRewardedVideoAvailabilityChanged},
  };
  const auto found = handlers.find(method);
  // An unknown name is reported to the caller by false alone, with no log line and no handler run.
  if (found == handlers.end()) return false;
  (this->*(found->second))(argument);
  return true;
}

}  // namespace Halvern
