// Script and scene-file exposure of the interface controls, the animator, the picture assets
// and the gesture service.
#pragma once

#include "platform/lua/type_binding.h"

namespace engine {

void RegisterEngineUiBindings(lua::Registry& registry);

}  // namespace engine
