#include "client/client_bindings.h"

#include "audio/bindings.h"
#include "battle/bindings.h"
#include "battle/util_bindings.h"
#include "network/bindings.h"
#include "network/bindings.h"
#include "package/bindings.h"
#include "platform/lua/type_binding.h"

namespace client {

void RegisterClientBindings() {
  engine::lua::Registry& registry = engine::lua::Registry::Global();
  registry.Use("package", Halvern::RegisterPackageBindings);
  registry.Use("network", Halvern::RegisterNetworkBindings);
  registry.Use("audio", Halvern::RegisterAudioBindings);
  registry.Use("network", Halvern::RegisterNetworkBindings);
  registry.Use("battle", RegisterBattleBindings);
  registry.Use("battle/util", RegisterBattleUtilBindings);
}

}  // namespace client
