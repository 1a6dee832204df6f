/*
 * Makes the launcher known in two places: to the script registry as Halvern.GameLauncher, and to
 * the engine's type registry. RegisterLauncherBindings first asks for the engine UI and locale
 * bindings, then describes the class in one chained call that covers its fields, properties,
 * methods and the launch step event.
 */
#include "client/launcher_bindings.h"

#include "client/game_launcher.h"
#include "locale/bindings.h"
#include "platform/engine/type_info.h"
#include "platform/engine/ui/bindings.h"
#include "platform/lua/binding.h"
#include "platform/lua/event_binding.h"

namespace Halvern {

void RegisterLauncherBindings(engine::lua::Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);
  registry.Use("locale", RegisterLocaleBindings);
  // The quoted names are what scripts see, so a C++ member can be renamed without touching scripts
  // as long as its string stays. onceFlag goes through a lambda, so a script reads the flag's
  // current value and not the one it had at registration.
  registry.Class<GameLauncher>("Halvern.GameLauncher")
      .Base<engine::Component>()
      .Field("MainScene", &GameLauncher::MainScene)
      .Field("InfoColor", &GameLauncher::InfoColor)
      .Field("ErrorColor", &GameLauncher::ErrorColor)
      .Field("Version", &GameLauncher::Version)
      .Field("Tips", &GameLauncher::Tips)
      .Field("ProgressBar", &GameLauncher::ProgressBar)
      .Field("ForceUpdatePanel", &GameLauncher::ForceUpdatePanel)
      .Field("ForceUpdateButton", &GameLauncher::ForceUpdateButton)
      .Field("Maintenance", &GameLauncher::Maintenance)
      .Field("MaintenanceConfirm", &GameLauncher::MaintenanceConfirm)
      .Field("SupportLanguageList", &GameLauncher::SupportLanguageList)
      .Field("Script", &GameLauncher::Script)
      .Field("ReconnectMax", &GameLauncher::ReconnectMax)
      .StaticProperty("onceFlag", [] { return GameLauncher::onceFlag; })
      .Property("ReconnectCount", &GameLauncher::ReconnectCount)
      .Property("ForcedUpdate", &GameLauncher::ForcedUpdate)
      .Method("Launch", &GameLauncher::Launch)
      .Method("TrackLaunch", &GameLauncher::TrackLaunch)
      .Method("ChangeVersion", &GameLauncher::ChangeVersion)
      .Method("ChangeTips", &GameLauncher::ChangeTips)
      .Method("ChangeProgress", &GameLauncher::ChangeProgress)
      .Method("OnConnected", &GameLauncher::OnConnected)
      .StaticEvent("OnLaunchStep", &GameLauncher::OnLaunchStep);
  engine::TypeRegistry::Register<GameLauncher>();
}

}  // namespace Halvern
