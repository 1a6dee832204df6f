// Script and scene-file exposure of the view-binding framework and every watcher.
#pragma once

#include "platform/lua/type_binding.h"

namespace Halvern {

void RegisterMvvmBindings(engine::lua::Registry& registry);

}  // namespace Halvern
