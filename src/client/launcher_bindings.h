// Script exposure of the launcher (Halvern.GameLauncher); scene files place it through the same
// registration.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterLauncherBindings(engine::lua::Registry& registry);

}  // namespace Halvern
