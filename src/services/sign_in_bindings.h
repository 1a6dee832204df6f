// Script exposure of the sign-in controllers and the daily local notification.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterSignInBindings(engine::lua::Registry& registry);

}  // namespace Halvern
