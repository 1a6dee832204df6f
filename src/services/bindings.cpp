#include "services/bindings.h"

#include "services/ads_bindings.h"
#include "services/analytics_bindings.h"
#include "services/sign_in_bindings.h"

namespace Halvern {

void RegisterServicesBindings(engine::lua::Registry& registry) {
  RegisterAnalyticsBindings(registry);
  RegisterAdsBindings(registry);
  RegisterSignInBindings(registry);
}

}  // namespace Halvern
