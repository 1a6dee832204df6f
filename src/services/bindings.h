// Script exposure of the services folder: the channel, the analytics hub and controllers, the
// advertising bridge, the gates, sign-in and notifications, under their qualified names.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterServicesBindings(engine::lua::Registry& registry);

}  // namespace Halvern
