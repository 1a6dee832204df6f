// IronSdk: the scripts' façade of the advertising bridge; every call forwards to IronImp.
#pragma once

#include <string>

namespace Halvern {

// The declaration is enough here because only a pointer to the listener is passed, which keeps
// iron_listener.h out of this header.
class IronListener;

class IronSdk {
 public:
  static IronSdk& GetInstance();
  // With the private constructor, the deleted copies leave GetInstance's object as the only one.
  IronSdk(const IronSdk&) = delete;
  IronSdk& operator=(const IronSdk&) = delete;

  void Iron_SetListener(IronListener* listener);
  void Iron_InitDelegate();
  void Iron_InitSdk(const std::string& appkey);
  void Iron_Check();
  void Iron_SetAdapterDebug();
  bool Iron_IsRewardReady();
  void Iron_ShowRewardAd();
  void Iron_SetUserID(const std::string& userid);
  void Iron_StartNetwokCheck();
  void Iron_GetPlacementInfo();
  void Log_SetUserId(const std::string& userId);
  void Log_LogoutCall();
  void EventV3(const std::string& eventName, const std::string& para);

 private:
  IronSdk() = default;
};

}  // namespace Halvern
