/*
 * Passes each call straight to the single IronImp object and adds no state, check or channel test
 * of its own. Callers such as IronSdkController therefore test the channel themselves before they
 * show an ad or ask whether one is ready.
 */
#include "services/iron_sdk.h"

#include "services/iron_imp.h"

namespace Halvern {

IronSdk& IronSdk::GetInstance() {
  // A function-local static is built on the first call, and the language makes that first
  // construction safe between threads.
  static IronSdk sdk;
  return sdk;
}

void IronSdk::Iron_SetListener(IronListener* listener) { IronImp::GetInstance().SetListener(listener); }
void IronSdk::Iron_InitDelegate() { IronImp::GetInstance().InitDelegate(); }
void IronSdk::Iron_InitSdk(const std::string& appkey) { IronImp::GetInstance().InitSdk(appkey); }
void IronSdk::Iron_Check() { IronImp::GetInstance().Check(); }
void IronSdk::Iron_SetAdapterDebug() { IronImp::GetInstance().SetAdapterDebug(); }
// The one forward that hands an answer back.
bool IronSdk::Iron_IsRewardReady() { return IronImp::GetInstance().IsRewardReady(); }
void IronSdk::Iron_ShowRewardAd() { IronImp::GetInstance().ShowRewardAd(); }
void IronSdk::Iron_SetUserID(const std::string& userid) { IronImp::GetInstance().SetUserID(userid); }
void IronSdk::Iron_StartNetwokCheck() { IronImp::GetInstance().StartNetwokCheck(); }
void IronSdk::Iron_GetPlacementInfo() { IronImp::GetInstance().GetPlacementInfo(); }
void IronSdk::Log_SetUserId(const std::string& userId) { IronImp::GetInstance().LogSetUserId(userId); }
void IronSdk::Log_LogoutCall() { IronImp::GetInstance().LogutCall(); }
void IronSdk::EventV3(const std::string& eventName, const std::string& para) { IronImp::GetInstance().EventV3(eventName, para); }

}  // namespace Halvern
