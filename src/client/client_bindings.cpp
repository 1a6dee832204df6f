#include "client/client_bindings.h"

#include <string>

#include "audio/bindings.h"
#include "battle/agent/bindings.h"
#include "battle/base/util_bindings.h"
#include "battle/bindings.h"
#include "battle/hud/bindings.h"
#include "client/launcher_bindings.h"
#include "locale/bindings.h"
#include "mvvm/bindings.h"
#include "network/bindings.h"
#include "package/bindings.h"
#include "platform/lua/type_binding.h"
#include "script/lua_manager.h"
#include "services/bindings.h"
#include "table/bindings.h"
#include "table/config.h"

namespace client {

void RegisterClientBindings() {
  engine::lua::Registry& registry = engine::lua::Registry::Global();
  registry.Use("package", Halvern::RegisterPackageBindings);
  registry.Use("network", Halvern::RegisterNetworkBindings);
  registry.Use("audio", Halvern::RegisterAudioBindings);
  registry.Use("battle", RegisterBattleBindings);
  registry.Use("battle/agent", RegisterBattleAgentBindings);
  registry.Use("battle/hud", RegisterBattleHudBindings);
  registry.Use("battle/util", RegisterBattleUtilBindings);
  registry.Use("table", RegisterTableBindings);
  registry.Use("mvvm", Halvern::RegisterMvvmBindings);
  // After battle/util and mvvm: the locale watchers take the interface helpers with them, whose
  // members name the template loads that battle/util registers.
  registry.Use("locale", Halvern::RegisterLocaleBindings);
  registry.Use("client/launcher", Halvern::RegisterLauncherBindings);
  registry.Use("services", Halvern::RegisterServicesBindings);
  // Bad texts in the tables reach the game's error reporting while a script host is up; the
  // registry logs them itself either way.
  Config::SetErrorCapture([](const std::string& type, const std::string& message) {
    if (auto* scripts = Halvern::LuaManager::Instance()) scripts->CaptureException(type, message);
  });
}

}  // namespace client
