// IronImp: the middle layer of the advertising bridge, forwarding to IronAndroidBridge; the
// placement query and the log-service user calls do nothing on this platform.
#pragma once

#include <string>

namespace Halvern {

class IronListener;

class IronImp {
 public:
  static IronImp& GetInstance();
  IronImp(const IronImp&) = delete;
  IronImp& operator=(const IronImp&) = delete;

  void SetListener(IronListener* listener);
  void InitDelegate();
  void InitSdk(const std::string& appkey);
  void Check();
  void SetAdapterDebug();
  bool IsRewardReady();
  void ShowRewardAd();
  void SetUserID(const std::string& userid);
  void StartNetwokCheck();
  void GetPlacementInfo() {}
  void LogSetUserId(const std::string&) {}
  void LogutCall() {}
  void EventV3(const std::string& eventName, const std::string& para);

 private:
  IronImp() = default;
};

}  // namespace Halvern
