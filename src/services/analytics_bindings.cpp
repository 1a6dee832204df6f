/*
 * Exposes the channel settings, the analytics event and three service controllers to scripts.
 * RegisterAnalyticsBindings first binds the channel group, which is used without any instance,
 * then the controllers, which are components found through a static property. The controllers are
 * also entered in the engine's type registry, separately from their script binding.
 */
#include "services/analytics_bindings.h"

#include <string>
#include <vector>

#include "core/dictionary.h"
#include "platform/engine/type_info.h"
#include "platform/lua/binding.h"
#include "services/apps_flyer_controller.h"
#include "services/fire_base_controller.h"
#include "services/game_event.h"
#include "services/iron_handle.h"
#include "services/setting.h"

namespace Halvern {
namespace {

using engine::lua::Registry;

void RegisterChannel(Registry& registry) {
  // The script names match the C++ enumerators letter for letter, including their mixed case.
  registry.Enum<ChannelType>("Halvern.ChannelType")
      .Value("NORMAL", ChannelType::NORMAL)
      .Value("Android_MB", ChannelType::Android_MB)
      .Value("Android_KR", ChannelType::Android_KR)
      .Value("Ios_KR", ChannelType::Ios_KR)
      .Value("Gl_Ios_KR", ChannelType::Gl_Ios_KR)
      .Value("Gl_Android_KR", ChannelType::Gl_Android_KR);
  // Everything here is static, so scripts use the class itself and need no object.
  registry.Class<Setting>("Halvern.Setting")
      .StaticField("Channeltype", &Setting::Channeltype)
      .StaticField("Publisher", &Setting::Publisher)
      .StaticField("UpdateUrlEnd", &Setting::UpdateUrlEnd)
      .StaticField("JumpUrl", &Setting::JumpUrl)
      .Static("GetChannelType", &Setting::GetChannelType)
      .Static("GetPlatFormString", &Setting::GetPlatFormString)
      .Static("IsGlobal", &Setting::IsGlobal);
  // The event and the function that dispatches it are bound side by side, so scripts can reach
  // both ends.
  registry.Class<GameEvent>("Halvern.GameEvent")
      .StaticEvent("AnalyticsEvent", &GameEvent::AnalyticsEvent)
      .Static("DispatchAnalyticsEvent", &GameEvent::DispatchAnalyticsEvent);
}

void RegisterAnalyticsControllers(Registry& registry) {
  // mInstance is a static variable here, whereas the two controllers below offer an Instance
  // function; in all three a lambda fetches it at each access, so a replaced or cleared instance
  // is noticed.
  registry.Class<IronHandle>("Halvern.IronHandle")
      .Base<engine::Component>()
      .StaticProperty("mInstance", [] { return IronHandle::mInstance; })
      .Field("serverList", &IronHandle::serverList)
      .Field("_GameLauncher", &IronHandle::_GameLauncher)
      .Field("Trans_Parent", &IronHandle::Trans_Parent)
      .Property("PreferredServer", &IronHandle::PreferredServer);

  registry.Class<FireBaseController>("Halvern.FireBaseController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return FireBaseController::Instance(); })
      .Field("topic", &FireBaseController::topic)
      .Field("dependencyStatus", &FireBaseController::dependencyStatus)
      .Field("OnReceiveToken", &FireBaseController::OnReceiveToken)
      .Property("Token", &FireBaseController::Token)
      .Property("Inited", &FireBaseController::Inited)
      .Method("LogEvent", &FireBaseController::LogEvent);

  using AppsFlyerZeltra::AppsFlyerController;
  // The script name follows the C++ namespace, so this class does not carry the "Halvern." prefix
  // of the others.
  registry.Class<AppsFlyerController>("AppsFlyerZeltra.AppsFlyerController")
      .Base<engine::Component>()
      .StaticProperty("Instance", [] { return AppsFlyerController::Instance(); })
      .StaticField("inited", &AppsFlyerController::inited)
      .Field("tokenSent", &AppsFlyerController::tokenSent)
      .Field("temp", &AppsFlyerController::temp)
      .Property("tempDic",
                [](const AppsFlyerController& c) {
                  // Copied entry by entry into the dictionary type used for scripts; edits to the
                  // copy do not reach the controller.
                  core::Dictionary<std::string, std::string> out;
                  for (const auto& [key, value] : c.tempDic) out.Set(key, value);
                  return out;
                })
      .Method("AppsEvent", &AppsFlyerController::AppsEvent);

  // One line for each component class bound above; the static-only classes have none.
  engine::TypeRegistry::Register<IronHandle>();
  engine::TypeRegistry::Register<FireBaseController>();
  engine::TypeRegistry::Register<AppsFlyerController>();
}

}  // namespace

void RegisterAnalyticsBindings(Registry& registry) {
  RegisterChannel(registry);
  RegisterAnalyticsControllers(registry);
}

}  // namespace Halvern
