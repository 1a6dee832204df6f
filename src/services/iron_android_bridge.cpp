/*
 * Translates the bridge's calls into named method calls on the host activity. Most go through
 * Call, which drops them when ao is null. SetListener and IsRewardReady test ao themselves, to log
 * an error or to return a value.
 */
#include "services/iron_android_bridge.h"

#include "app/log.h"
#include "platform/engine/scene_object.h"
#include "services/iron_listener.h"

namespace Halvern {

IronAndroidBridge& IronAndroidBridge::GetInstance() {
  // Built on first use, which is also the one time the constructor reads the current activity; a
  // later activity is not picked up here.
  static IronAndroidBridge bridge;
  return bridge;
}

IronAndroidBridge::IronAndroidBridge() : ao(engine::vendors::HostActivity::Current()) {}

void IronAndroidBridge::Call(const std::string& method, std::vector<std::string> args) {
  if (ao != nullptr) ao->Call(method, std::move(args));
}

void IronAndroidBridge::SetListener(IronListener* listener) {
  if (listener == nullptr) {
    Log::Error("set ZudirListener error, listener is null");
    return;
  }
  if (ao == nullptr) {
    Log::Error("setListener error, current activity is null");
    return;
  }
  // The host receives the scene object's name, not a pointer, so renaming the object afterwards is
  // not passed on.
  ao->Call(engine::vendors::HostActivity::kSetMessageTarget, {listener->GetSceneObject()->Name()});
}

void IronAndroidBridge::InitDelegate() { Call("Iron_SetListener"); }
void IronAndroidBridge::Init(const std::string& appkey) { Call("Iron_Init", {appkey}); }
void IronAndroidBridge::Check() { Call("Iron_Check"); }
void IronAndroidBridge::SetAdapterDebug() { Call("Iron_SetAdapterDebug"); }
// The null test short-circuits, so a missing activity reads as not ready.
bool IronAndroidBridge::IsRewardReady() { return ao != nullptr && ao->CallBool("Iron_IsRewardReady"); }
void IronAndroidBridge::ShowAd() { Call("Iron_ShowAd"); }
void IronAndroidBridge::SetUserId(const std::string& userid) { Call("Iron_SetUserId", {userid}); }
void IronAndroidBridge::StartNetWorkCheck() { Call("Iron_StartNetWorkCheck"); }
void IronAndroidBridge::SendLog(const std::string& eventname, const std::string& para) { Call("SendLog", {eventname, para}); }

}  // namespace Halvern
