// The script types of src/app: Halvern.Log and LogLevel, Util, Extention, RunOnce, GameApp,
// UpdateManager and RoutineRunner.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterAppBindings(engine::lua::Registry& registry);

}  // namespace Halvern
