/*
 * Registers the services' script types by calling one function per group, after requesting the
 * engine's UI bindings through the registry's Use under "engine/ui".
 */
#include "services/bindings.h"

#include "platform/engine/ui/bindings.h"
#include "services/ads_bindings.h"
#include "services/analytics_bindings.h"
#include "services/sign_in_bindings.h"

namespace Halvern {

void RegisterServicesBindings(engine::lua::Registry& registry) {
  registry.Use("engine/ui", engine::RegisterEngineUiBindings);  // the region gate's button
  RegisterAnalyticsBindings(registry);
  RegisterAdsBindings(registry);
  RegisterSignInBindings(registry);
}

}  // namespace Halvern
