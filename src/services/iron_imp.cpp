/*
 * Passes each call on to the IronAndroidBridge instance, keeping no state of its own. The bridge
 * is fetched anew per call, so the first call made here may be what creates it and fixes its host
 * activity.
 */
#include "services/iron_imp.h"

#include "services/iron_android_bridge.h"

namespace Halvern {

IronImp& IronImp::GetInstance() {
  static IronImp imp;
  return imp;
}

void IronImp::SetListener(IronListener* listener) { IronAndroidBridge::GetInstance().SetListener(listener); }
void IronImp::InitDelegate() { IronAndroidBridge::GetInstance().InitDelegate(); }
void IronImp::InitSdk(const std::string& appkey) { IronAndroidBridge::GetInstance().Init(appkey); }
void IronImp::Check() { IronAndroidBridge::GetInstance().Check(); }
void IronImp::SetAdapterDebug() { IronAndroidBridge::GetInstance().SetAdapterDebug(); }
// Also false when the bridge has no host activity.
bool IronImp::IsRewardReady() { return IronAndroidBridge::GetInstance().IsRewardReady(); }
// Readiness is checked neither here nor in the bridge's ShowAd.
void IronImp::ShowRewardAd() { IronAndroidBridge::GetInstance().ShowAd(); }
void IronImp::SetUserID(const std::string& userid) { IronAndroidBridge::GetInstance().SetUserId(userid); }
void IronImp::StartNetwokCheck() { IronAndroidBridge::GetInstance().StartNetWorkCheck(); }
void IronImp::EventV3(const std::string& eventName, const std::string& para) {
  IronAndroidBridge::GetInstance().SendLog(eventName, para);
}

}  // namespace Halvern
