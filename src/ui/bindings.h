// Script and scene-file exposure of the interface helpers.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterUiBindings(engine::lua::Registry& registry);

}  // namespace Halvern
