#include "services/bindings.h"

#include "services/analytics_bindings.h"

namespace Halvern {

void RegisterServicesBindings(engine::lua::Registry& registry) {
  RegisterAnalyticsBindings(registry);
}

}  // namespace Halvern
