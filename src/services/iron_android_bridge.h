// IronAndroidBridge: the bottom layer of the advertising bridge. It holds the host activity
// (`ao`, taken when the instance is created) and calls the advertising plugin's methods on it.
// Without a host activity every call does nothing (and reports not ready).
#pragma once

#include <string>

#include "platform/vendors/host_activity.h"

namespace Halvern {

class IronListener;

class IronAndroidBridge {
 public:
  static IronAndroidBridge& GetInstance();
  IronAndroidBridge(const IronAndroidBridge&) = delete;
  IronAndroidBridge& operator=(const IronAndroidBridge&) = delete;

  engine::vendors::HostActivity* ao = nullptr;

  void SetListener(IronListener* listener);
  void InitDelegate();
  void Init(const std::string& appkey);
  void Check();
  void SetAdapterDebug();
  bool IsRewardReady();
  void ShowAd();
  void SetUserId(const std::string& userid);
  void StartNetWorkCheck();
  void SendLog(const std::string& eventname, const std::string& para);

 private:
  IronAndroidBridge();
  void Call(const std::string& method, std::vector<std::string> args = {});
};

}  // namespace Halvern
