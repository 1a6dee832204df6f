// AppsFlyerController: the attribution service, in the global channels only. It starts the
// service once per process, with the "attribution_dev_key" build setting (a secret: never
// logged), and tracks rich events whose values are the JSON object's properties as texts.
#pragma once

#include <map>
#include <string>

#include "app/singleton_behaviour.h"

namespace AppsFlyerZeltra {

class AppsFlyerController final : public Halvern::SingletonBehaviour<AppsFlyerController> {
  ENGINE_OBJECT_TYPE(AppsFlyerController, engine::Component, "AppsFlyerZeltra.AppsFlyerController")

 public:
  static constexpr const char* kCallbackObject = "AppsFlyerTrackerCallbacks";
  static inline bool inited = false;
  bool tokenSent = false;
  std::string temp = "11111";
  std::map<std::string, std::string> tempDic;

  // A malformed JSON object throws core::FormatError (in a global channel).
  void AppsEvent(const std::string& eventName, const std::string& para);

 protected:
  void OnFirstFrame() override;
};

}  // namespace AppsFlyerZeltra
