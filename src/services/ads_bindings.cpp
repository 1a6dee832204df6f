/*
 * Exposes the advertising and analytics classes to scripts under their "Halvern." names.
 * RegisterAdsBindings runs two steps: the first binds the listener and the three objects reached
 * through GetInstance, the second binds the controllers and enters the component types in the
 * engine's type registry. Members are mostly bound directly by pointer; lambdas step in where a
 * value must be converted, reduced to a flag or read from a static. The quoted names are what
 * scripts use, so changing one breaks the scripts that rely on it, even if the C++ member keeps
 * its name.
 */
#include "services/ads_bindings.h"

#include <string>

#include "core/dictionary.h"
#include "platform/engine/type_info.h"
#include "platform/lua/binding.h"
#include "platform/lua/variant.h"
#include "services/event_properties.h"
#include "services/iron_android_bridge.h"
#include "services/iron_imp.h"
#include "services/iron_listener.h"
#include "services/iron_sdk.h"
#include "services/iron_sdk_controller.h"
#include "services/sdk_forbidden_controller.h"

namespace Halvern {
namespace {

using engine::lua::Registry;
using engine::lua::Variant;

// The converted properties as scripts see a dictionary: numbers, strings and bools.
core::Dictionary<std::string, Variant> PropertiesOf(const nlohmann::ordered_json& json) {
  // Builds a new dictionary on each call, so changes made to the result do not reach the JSON
  // object. An empty object gives an empty dictionary.
  core::Dictionary<std::string, Variant> out;
  for (const auto& [key, value] : json.items()) {
    // The order of the tests matters: is_number is also true for integers, so the integer test has
    // to come first. That way 3 stays an integer and 3.5 becomes a double; tested the other way
    // round, both would be doubles.
    if (value.is_boolean()) {
      out.Set(key, Variant(value.get<bool>()));
    } else if (value.is_number_integer()) {
      out.Set(key, Variant(static_cast<lua_Integer>(value.get<std::int64_t>())));
    } else if (value.is_number()) {
      out.Set(key, Variant(value.get<double>()));
    } else {
      // Takes whatever is left, which covers strings but also null, arrays and objects; these
      // reach scripts as the text PlainText makes of them.
      out.Set(key, Variant(PlainText(value)));
    }
  }
  return out;
}

void RegisterBridge(Registry& registry) {
  // The one class in this function that is a scene component, hence the Base line, which the three
  // below do not have. The last method keeps its lower-case first letter, so scripts must spell it
  // that way.
  registry.Class<IronListener>("Halvern.IronListener")
      .Base<engine::Component>()
      .Method("OnReceivePlacementInfo", &IronListener::OnReceivePlacementInfo)
      .Method("GetAdvertiserId", &IronListener::GetAdvertiserId)
      .Method("OnClickRewardedVideo", &IronListener::OnClickRewardedVideo)
      .Method("OnReceiveReward", &IronListener::OnReceiveReward)
      .Method("OnRewardAdClose", &IronListener::OnRewardAdClose)
      .Method("OnRewardAdEnd", &IronListener::OnRewardAdEnd)
      .Method("OnRewardAdShowFail", &IronListener::OnRewardAdShowFail)
      .Method("OnRewardAdShowSuccess", &IronListener::OnRewardAdShowSuccess)
      .Method("OnRewardAdOpen", &IronListener::OnRewardAdOpen)
      .Method("OnRewardAdStart", &IronListener::OnRewardAdStart)
      .Method("onRewardedVideoAvailabilityChanged", &IronListener::onRewardedVideoAvailabilityChanged);

  // GetInstance returns a reference, and the lambda passes on its address, so scripts work on the
  // shared object and not on a copy. The same pattern serves the two classes that follow.
  registry.Class<IronSdk>("Halvern.IronSdk")
      .Static("GetInstance", [] { return &IronSdk::GetInstance(); })
      .Method("Iron_SetListener", &IronSdk::Iron_SetListener)
      .Method("Iron_InitDelegate", &IronSdk::Iron_InitDelegate)
      .Method("Iron_InitSdk", &IronSdk::Iron_InitSdk)
      .Method("Iron_Check", &IronSdk::Iron_Check)
      .Method("Iron_SetAdapterDebug", &IronSdk::Iron_SetAdapterDebug)
      .Method("Iron_IsRewardReady", &IronSdk::Iron_IsRewardReady)
      .Method("Iron_ShowRewardAd", &IronSdk::Iron_ShowRewardAd)
      .Method("Iron_SetUserID", &IronSdk::Iron_SetUserID)
      .Method("Iron_StartNetwokCheck", &IronSdk::Iron_StartNetwokCheck)
      .Method("Iron_GetPlacementInfo", &IronSdk::Iron_GetPlacementInfo)
      .Method("Log_SetUserId", &IronSdk::Log_SetUserId)
      .Method("Log_LogoutCall", &IronSdk::Log_LogoutCall)
      .Method("EventV3", &IronSdk::EventV3);

  // Mostly the same operations as the class above without the "Iron_" prefix, but some names
  // differ further: Log_LogoutCall there is LogutCall here. Scripts cannot swap one object for the
  // other without changing their calls.
  registry.Class<IronImp>("Halvern.IronImp")
      .Static("GetInstance", [] { return &IronImp::GetInstance(); })
      .Method("SetListener", &IronImp::SetListener)
      .Method("InitDelegate", &IronImp::InitDelegate)
      .Method("InitSdk", &IronImp::InitSdk)
      .Method("Check", &IronImp::Check)
      .Method("SetAdapterDebug", &IronImp::SetAdapterDebug)
      .Method("IsRewardReady", &IronImp::IsRewardReady)
      .Method("ShowRewardAd", &IronImp::ShowRewardAd)
      .Method("SetUserID", &IronImp::SetUserID)
      .Method("StartNetwokCheck", &IronImp::StartNetwokCheck)
      .Method("GetPlacementInfo", &IronImp::GetPlacementInfo)
      .Method("LogSetUserId", &IronImp::LogSetUserId)
      .Method("LogutCall", &IronImp::LogutCall)
      .Method("EventV3", &IronImp::EventV3);

  // HasActivity tells scripts whether ao is set, without handing them the pointer itself. Some
  // names differ from the classes above, such as Init for InitSdk and ShowAd for ShowRewardAd.
  registry.Class<IronAndroidBridge>("Halvern.IronAndroidBridge")
      .Static("GetInstance", [] { return &IronAndroidBridge::GetInstance(); })
      .Property("HasActivity", [](const IronAndroidBridge& b) { return b.ao != nullptr; })
      .Method("SetListener", &IronAndroidBridge::SetListener)
      .Method("InitDelegate", &IronAndroidBridge::InitDelegate)
      .Method("Init", &IronAndroidBridge::Init)
      .Method("Check", &IronAndroidBridge::Check)
      .Method("SetAdapterDebug", &IronAndroidBridge::SetAdapterDebug)
      .Method("IsRewardReady", &IronAndroidBridge::IsRewardReady)
      .Method("ShowAd", &IronAndroidBridge::ShowAd)
      .Method("SetUserId", &IronAndroidBridge::SetUserId)
      .Method("StartNetWorkCheck", &IronAndroidBridge::StartNetWorkCheck)
      .Method("SendLog", &IronAndroidBridge::SendLog);
}

void RegisterController(Registry& registry) {
  // mInstance goes through a lambda that reads the static at each access, so scripts see the
  // current value and not the one from registration time. tempDic is converted by PropertiesOf at
  // each read: a script that edits the returned dictionary leaves the controller's own data
  // unchanged, unlike the entries bound as fields.
  registry.Class<IronSdkController>("Halvern.IronSdkController")
      .Base<engine::Component>()
      .StaticProperty("mInstance", [] { return IronSdkController::mInstance; })
      .Field("canGetReward", &IronSdkController::canGetReward)
      .Field("onRewarded", &IronSdkController::onRewarded)
      .Field("onCloseOrError", &IronSdkController::onCloseOrError)
      .Field("onOpenPage", &IronSdkController::onOpenPage)
      .Field("onAgeLimit", &IronSdkController::onAgeLimit)
      .Field("userId", &IronSdkController::userId)
      .Field("pveId", &IronSdkController::pveId)
      .Field("maxPveId", &IronSdkController::maxPveId)
      .Field("posType", &IronSdkController::posType)
      .Field("posDesc", &IronSdkController::posDesc)
      .Property("tempDic", [](const IronSdkController& c) { return PropertiesOf(c.tempDic); })
      .Method("LogEvent", &IronSdkController::LogEvent)
      .Method("LogUserSet", &IronSdkController::LogUserSet)
      .Method("LogUserSetOnce", &IronSdkController::LogUserSetOnce)
      .Method("LogUserAdd", &IronSdkController::LogUserAdd)
      .Method("LogUserSend", &IronSdkController::LogUserSend)
      .Method("LogUserLogout", &IronSdkController::LogUserLogout)
      .Method("OnPveIdChange", &IronSdkController::OnPveIdChange)
      .Method("OnPveIdMaxChange", &IronSdkController::OnPveIdMaxChange)
      .Method("GetDeviceID", &IronSdkController::GetDeviceID)
      .Method("Init", &IronSdkController::Init)
      .Method("ShowAd", &IronSdkController::ShowAd)
      .Method("AdReady", &IronSdkController::AdReady)
      .Method("Check", &IronSdkController::Check)
      .Method("AddAdButtonShowEvent", &IronSdkController::AddAdButtonShowEvent)
      .Method("PostOpenPage", &IronSdkController::PostOpenPage)
      .Method("PostAge", &IronSdkController::PostAge);

  registry.Class<SdkForbiddenController>("Halvern.SdkForbiddenController")
      .Base<engine::Component>()
      .Field("Button_Click", &SdkForbiddenController::Button_Click)
      .Field("Obj_404", &SdkForbiddenController::Obj_404);

  // Covers the three classes bound above with engine::Component as base. The objects reached
  // through GetInstance are not components and are left out; a new component class needs a line
  // here as well as its binding.
  engine::TypeRegistry::Register<IronListener>();
  engine::TypeRegistry::Register<IronSdkController>();
  engine::TypeRegistry::Register<SdkForbiddenController>();
}

}  // namespace

void RegisterAdsBindings(Registry& registry) {
  RegisterBridge(registry);
  RegisterController(registry);
}

}  // namespace Halvern
